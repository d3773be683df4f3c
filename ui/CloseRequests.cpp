#include "ui/CloseRequests.h"

#include <gtk/gtk.h>

namespace {

wxTopLevelWindow* g_window = nullptr;
int g_boxesOpen = 0;
bool g_closeAsked = false;

// Every event passes here while a box is open, before the toolkit sees it.
void noteCloseRequest(GdkEvent* event, gpointer) {
    if (event->type == GDK_DELETE && g_window != nullptr &&
        event->any.window == gtk_widget_get_window(g_window->GetHandle())) {
        g_closeAsked = true;
    }
    gtk_main_do_event(event);
}

// The toolkit's own handling, as when no box is open.
void handOn(GdkEvent* event, gpointer) {
    gtk_main_do_event(event);
}

void closeIfAsked() {
    // A box opened since then posts this again once it is answered.
    if (g_boxesOpen > 0 || !g_closeAsked || g_window == nullptr) {
        return;
    }
    g_closeAsked = false;
    g_window->Close();
}

}  // namespace

namespace closerequests {

void watch(wxTopLevelWindow* window) {
    g_window = window;
    g_closeAsked = false;
}

BoxOpen::BoxOpen() {
    if (g_boxesOpen++ == 0) {
        gdk_event_handler_set(noteCloseRequest, nullptr, nullptr);
    }
}

BoxOpen::~BoxOpen() {
    if (--g_boxesOpen > 0) {
        return;
    }
    gdk_event_handler_set(handOn, nullptr, nullptr);
    // From the event loop, once the code that opened the box has returned.
    if (g_closeAsked && g_window != nullptr) {
        g_window->CallAfter([] { closeIfAsked(); });
    }
}

}  // namespace closerequests
