// The program's own dialogs as the operator meets them: shown for real, in
// their own modal loop, and ended by what the operator does on screen (a key
// through the X server, the window manager's close request), not answered
// in their place as ExpectDialog does.
//
//   wxTEST_DIALOG(frame->Getoneimage(...), ExpectMessageBox(...),
//                 ExpectRealDialog<DiagFileName>([](DiagFileName*) { testsupport::pressKey(WXK_ESCAPE); }));
#pragma once

#include "support/DialogTesting.h"

#include <wx/window.h>

#include <functional>
#include <string>

namespace testsupport {

// Runs `act` once, from inside the modal loop of `dialog`, as soon as the
// dialog is on screen, modal and holds the keyboard focus.
void actWhenOnScreen(wxDialog* dialog, std::function<void()> act);

// What the operator does, through the X server as a keyboard, a mouse and a
// window manager would.
void pressKey(int keyCode);
void typeText(const std::string& text);
void clickOn(wxWindow* window);
void clickCloseBox(wxWindow* topLevel);

// Expects one modal dialog of class T and lets it run for real; `act` runs
// once it is on screen (see actWhenOnScreen) and should end it.
template <class T>
class ExpectRealDialog : public wxExpectModalBase<T, ExpectRealDialog<T>> {
public:
    explicit ExpectRealDialog(std::function<void(T*)> act) : m_act(std::move(act)) {}

protected:
    int OnInvoked(T* dialog) const override {
        actWhenOnScreen(dialog, [act = m_act, dialog] { act(dialog); });
        return kRunForReal;
    }

private:
    std::function<void(T*)> m_act;
};

}  // namespace testsupport

using testsupport::ExpectRealDialog;
