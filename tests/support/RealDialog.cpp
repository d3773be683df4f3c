/*
 * Drives the program's dialogs as an operator would. actWhenOnScreen hands a heap PendingAct to a
 * 20 ms GLib timer, which checks it from inside the dialog's modal loop. The timer presents the
 * dialog once if it lacks the focus. It runs the act once the dialog is modal, shown, mapped and
 * focused, or after 15 seconds regardless. A weak reference lets the job be dropped if the dialog
 * is destroyed first. Keys, text and mouse go through wxUIActionSimulator, and the close box
 * becomes an X11 close request.
 */
#include "support/RealDialog.h"

#include "support/RealBoxes.h"

#include <wx/toplevel.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include <gtk/gtk.h>
#include <glib.h>

namespace testsupport {

wxDialog*& dialogRunForReal() {
    // A function-local static, so every caller gets a reference to the same slot, which starts as
    // null.
    static wxDialog* dialog = nullptr;
    return dialog;
}

namespace {

struct PendingAct {
    wxWeakRef<wxDialog> dialog;
    std::function<void()> act;
    // Deadline on GLib's monotonic clock, in microseconds.
    gint64 giveUpAt;
    // Ensures gtk_window_present runs at most once for each act.
    bool presented = false;
};

bool holdsFocus(wxDialog* dialog) {
    // Walks up the parents of the focused window, so focus on any child control counts as the
    // dialog holding it.
    for (wxWindow* w = wxWindow::FindFocus(); w != nullptr; w = w->GetParent()) {
        if (w == dialog) return true;
    }
    return false;
}

gboolean tryToAct(gpointer data) {
    auto* pending = static_cast<PendingAct*>(data);
    wxDialog* dialog = pending->dialog.get();
    // The dialog is gone: the act is dropped without running and the job is freed.
    if (dialog == nullptr) {
        delete pending;
        return G_SOURCE_REMOVE;
    }
    // IsModal ensures the act runs inside the dialog's modal loop. gtk_widget_get_mapped checks
    // that the window is really on the display, not only flagged as shown.
    const bool onScreen = dialog->IsModal() && dialog->IsShown() && gtk_widget_get_mapped(dialog->GetHandle());
    if (onScreen && !holdsFocus(dialog) && !pending->presented) {
        // Without a window manager nothing gives a new window the focus.
        gtk_window_present(GTK_WINDOW(dialog->GetHandle()));
        pending->presented = true;
    }
    // Past the bound the act runs all the same, and the test sees what it gives.
    if ((onScreen && holdsFocus(dialog)) || g_get_monotonic_time() > pending->giveUpAt) {
        pending->act();
        delete pending;
        return G_SOURCE_REMOVE;
    }
    return G_SOURCE_CONTINUE;
}

}  // namespace

void actWhenOnScreen(wxDialog* dialog, std::function<void()> act) {
    // The deadline is 15 s from now. The timer owns the PendingAct, and tryToAct deletes it on
    // both of its exits.
    auto* pending = new PendingAct{dialog, std::move(act), g_get_monotonic_time() + 15 * G_USEC_PER_SEC};
    g_timeout_add(20, tryToAct, pending);
}

void pressKey(int keyCode) {
    wxUIActionSimulator keyboard;
    keyboard.Char(keyCode);
}

void typeText(const std::string& text) {
    wxUIActionSimulator keyboard;
    keyboard.Text(text.c_str());
}

void clickOn(wxWindow* window) {
    wxUIActionSimulator mouse;
    // Points at the centre of the client area in screen coordinates; for a 200x100 client area
    // that is (100, 50), passed through ClientToScreen.
    mouse.MouseMove(window->ClientToScreen(wxPoint(window->GetClientSize().x / 2, window->GetClientSize().y / 2)));
    mouse.MouseClick();
}

void clickCloseBox(wxWindow* topLevel) {
    // The X window is 0 if the window has not been realised yet.
    requestCloseAsTheWindowManagerDoes(xWindowOf(topLevel));
}

}  // namespace testsupport
