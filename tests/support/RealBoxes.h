// Message boxes as the desktop shows them: the toolkit's own modal dialog,
// which holds the input while it is open, answered with OK a set time after
// it opened. For tests of what happens around an open box (a close request
// that comes meanwhile); the test main's catch-all lets such boxes through
// while one of these lives.
#pragma once

#include "support/DialogsOnScreen.h"

#include <wx/dialog.h>
#include <wx/string.h>

#include <vector>

namespace testsupport {

class RealBoxes : public DialogsOnScreen {
public:
    explicit RealBoxes(int answerAfterMs);

    // The text of each box that opened.
    const std::vector<wxString>& messages() const { return m_messages; }

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog*) override {}

private:
    int m_answerAfterMs;
    std::vector<wxString> m_messages;
};

// Sends the frame's window the close request a window manager sends when
// the operator clicks the close box (WM_DELETE_WINDOW), over a connection to
// the display of its own, so it may be called from any thread.
void requestCloseAsTheWindowManagerDoes(unsigned long xWindow);
// Whether the display shows the window (mapped), asked over a connection
// of its own, so it may be called from any thread.
bool mappedOnTheDisplay(unsigned long xWindow);
// The X window of a shown top-level window.
unsigned long xWindowOf(wxWindow* window);

}  // namespace testsupport
