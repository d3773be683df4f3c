// Modal dialogs as the desktop shows them, each answered by a scripted step
// once it is on screen: the program's boxes (the toolkit's own message
// dialog), the New Filename dialog and the toolkit's log box, holding the
// input while they are open. For tests of what happens while such a dialog
// is open, a close request among them. The test main's catch-all lets the
// dialogs through while one of these lives.
#pragma once

#include "support/DialogsOnScreen.h"

#include <wx/dialog.h>
#include <wx/string.h>

#include <functional>
#include <vector>

namespace testsupport {

class OnScreenDialogs : public DialogsOnScreen {
public:
    struct Step {
        // Runs once the dialog has been on screen for a while, from its own
        // event loop (for example a close request, which that loop then
        // meets).
        std::function<void()> whileOpen;
        // How the dialog is answered a while after that: a button's id
        // (wxID_YES, wxID_NO, wxID_OK, ...).
        int answer = wxID_OK;
        // The New Filename dialog: the name typed before it is answered.
        wxString typed;
    };
    // What was on screen: the title, and a message box's text.
    struct Seen {
        wxString title;
        wxString message;
    };

    // Each dialog that opens takes the next step; one beyond the steps is
    // answered with its default (wxID_OK).
    explicit OnScreenDialogs(std::vector<Step> steps);

    const std::vector<Seen>& seen() const { return m_seen; }
    bool open() const { return !m_open.empty(); }

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog* dialog) override;

private:
    void act(wxDialog* dialog, std::size_t step);
    void answer(wxDialog* dialog, std::size_t step);
    bool stillOpen(wxDialog* dialog) const;

    std::vector<Step> m_steps;
    std::vector<Seen> m_seen;
    std::vector<wxDialog*> m_open;
};

// How long each dialog stays on screen before its step runs, and again
// before it is answered.
constexpr int kOnScreenMs = 300;

}  // namespace testsupport
