/*
 * Lets the toolkit's real modal message boxes open, and answers each one on screen with OK after a
 * delay, using GLib timers on the main loop. It also gives tests raw X11 helpers that send a
 * window a close request or ask whether it is mapped. Enter records the message text and arms a
 * one-shot timer of m_answerAfterMs. When that timer fires, it searches the GTK top-level windows
 * for a visible modal dialog; if there is none yet, a 20 ms poll takes over until one appears.
 * Each X11 helper opens its own connection to the display named by DISPLAY and closes it again.
 */
#include "support/RealBoxes.h"

#include "support/CloseRequest.h"

#include <wx/msgdlg.h>

#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <X11/Xlib.h>

#include <cstdlib>

namespace {

// Answers the open modal dialog, once there is one.
gboolean answerOpenBox(gpointer) {
    GList* windows = gtk_window_list_toplevels();
    bool answered = false;
    // The loop stops at the first visible modal dialog, so one call answers at most one box even
    // if several are open.
    for (GList* item = windows; item != nullptr && !answered; item = item->next) {
        GtkWidget* window = GTK_WIDGET(item->data);
        if (GTK_IS_DIALOG(window) && gtk_widget_get_visible(window) && gtk_window_get_modal(GTK_WINDOW(window))) {
            testsupport::respondOnScreen(window, wxID_OK);
            answered = true;
        }
    }
    // Only the list is freed here: gtk_window_list_toplevels does not take a reference on the
    // windows it lists.
    g_list_free(windows);
    // G_SOURCE_CONTINUE keeps the 20 ms poll alive until some box has been answered.
    return answered ? G_SOURCE_REMOVE : G_SOURCE_CONTINUE;
}

}  // namespace

namespace testsupport {

RealBoxes::RealBoxes(int answerAfterMs) : m_answerAfterMs(answerAfterMs) {}

int RealBoxes::Enter(wxDialog* dialog) {
    if (auto* message = dynamic_cast<wxMessageDialog*>(dialog)) {
        // Only the text of a wxMessageDialog is recorded; any other dialog still gets the timer
        // below.
        m_messages.push_back(message->GetMessage());
    }
    // Looked for again every 20 ms from then on, until the box is there.
    g_timeout_add(static_cast<guint>(m_answerAfterMs), [](gpointer) -> gboolean {
        // The first attempt runs after m_answerAfterMs. If it finds nothing, a separate 20 ms poll
        // is started, and this one-shot timer removes itself either way.
        if (answerOpenBox(nullptr) == G_SOURCE_CONTINUE) g_timeout_add(20, answerOpenBox, nullptr);
        return G_SOURCE_REMOVE;
    }, nullptr);
    // No button id is given here; the box is answered on screen by the timer instead.
    return wxID_NONE;
}

void requestCloseAsTheWindowManagerDoes(unsigned long xWindow) {
    // This is a fresh connection, not the toolkit's, and it is closed before returning. If the
    // display cannot be reached, the request is dropped without a sign.
    Display* display = XOpenDisplay(std::getenv("DISPLAY"));
    if (display == nullptr) return;
    sendCloseRequest(display, static_cast<Window>(xWindow));
    XCloseDisplay(display);
}

bool mappedOnTheDisplay(unsigned long xWindow) {
    Display* display = XOpenDisplay(std::getenv("DISPLAY"));
    if (display == nullptr) return false;
    XWindowAttributes attributes{};
    // A failed attribute query, for example for window id 0, counts as not mapped. Both IsViewable
    // and IsUnviewable count as mapped.
    const bool mapped = XGetWindowAttributes(display, static_cast<Window>(xWindow), &attributes) != 0 &&
                        attributes.map_state != IsUnmapped;
    XCloseDisplay(display);
    return mapped;
}

unsigned long xWindowOf(wxWindow* window) {
    GdkWindow* gdkWindow = gtk_widget_get_window(window->GetHandle());
    // Returns 0 while the widget has no GDK window, that is, before it has been realised.
    return gdkWindow == nullptr ? 0 : GDK_WINDOW_XID(gdkWindow);
}

}  // namespace testsupport
