/*
 * Each modal dialog that opens is recorded and answered on a timer, in two stages. Enter records
 * the dialog and schedules act kOnScreenMs later. act runs the step's whileOpen and schedules
 * answer another kOnScreenMs later. answer ends the dialog with the step's id. Exit removes a
 * dialog from m_open, so a stage whose dialog has meanwhile closed does nothing.
 */
#include "support/OnScreenDialogs.h"

#include "ui/forms/DiagFileName.h"

#include <wx/msgdlg.h>
#include <wx/timer.h>

#include <gtk/gtk.h>

#include <algorithm>

namespace {

// Runs `what` once, `ms` from now, from whichever event loop runs then.
void later(int ms, std::function<void()> what) {
    // The timer is deleted through CallAfter rather than inside its own handler, so the object
    // whose handler is running is not freed under it.
    auto* timer = new wxTimer;
    timer->Bind(wxEVT_TIMER, [timer, what](wxTimerEvent&) {
        what();
        timer->Stop();
        timer->CallAfter([timer] { delete timer; });
    });
    timer->StartOnce(ms);
}

}  // namespace

namespace testsupport {

OnScreenDialogs::OnScreenDialogs(std::vector<Step> steps) : m_steps(std::move(steps)) {}

int OnScreenDialogs::Enter(wxDialog* dialog) {
    Seen seen{dialog->GetTitle(), wxString()};
    if (auto* message = dynamic_cast<wxMessageDialog*>(dialog)) {
        seen.title = message->GetTitle();
        seen.message = message->GetMessage();
    }
    // The step is the number of dialogs seen before this one: the first dialog takes step 0, the
    // third takes step 2.
    const std::size_t step = m_seen.size();
    m_seen.push_back(seen);
    m_open.push_back(dialog);
    later(kOnScreenMs, [this, dialog, step] { act(dialog, step); });
    // wxID_NONE lets the dialog show and run its own modal loop, in which the timers then fire.
    return wxID_NONE;
}

void OnScreenDialogs::Exit(wxDialog* dialog) {
    const auto seen = std::find(m_open.begin(), m_open.end(), dialog);
    if (seen != m_open.end()) m_open.erase(seen);
}

bool OnScreenDialogs::stillOpen(wxDialog* dialog) const {
    return std::find(m_open.begin(), m_open.end(), dialog) != m_open.end();
}

void OnScreenDialogs::act(wxDialog* dialog, std::size_t step) {
    // The dialog may have been closed in the meantime, by itself or by an earlier step.
    if (!stillOpen(dialog)) return;
    if (step < m_steps.size() && m_steps[step].whileOpen) m_steps[step].whileOpen();
    later(kOnScreenMs, [this, dialog, step] { answer(dialog, step); });
}

void OnScreenDialogs::answer(wxDialog* dialog, std::size_t step) {
    if (!stillOpen(dialog)) return;
    const int id = step < m_steps.size() ? m_steps[step].answer : wxID_OK;
    // The New Filename dialog gets the typed name and is ended directly, whatever the step's
    // answer id.
    if (auto* rename = dynamic_cast<DiagFileName*>(dialog)) {
        if (step < m_steps.size()) rename->mtxtNewFilename->SetValue(m_steps[step].typed);
        rename->EndModal(id);
        return;
    }
    // The toolkit's message dialog runs a loop of its own, which only a
    // response ends.
    GtkWidget* widget = dialog->GetHandle();
    if (widget != nullptr && GTK_IS_DIALOG(widget)) {
        respondOnScreen(widget, id);
    } else {
        dialog->EndModal(id);
    }
}

}  // namespace testsupport
