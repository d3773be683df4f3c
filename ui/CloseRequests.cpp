#include "ui/CloseRequests.h"

#include <wx/dialog.h>
#include <wx/modalhook.h>

#include <gtk/gtk.h>

#include <algorithm>
#include <vector>

namespace {

wxTopLevelWindow* g_window = nullptr;
int g_holds = 0;
bool g_closeAsked = false;

void closeIfAsked();

// Posted from the event loop, once the code that held the close has
// returned; a loop nested in another hold finds it held again.
void honourLater() {
    if (g_closeAsked && g_window != nullptr) {
        g_window->CallAfter([] { closeIfAsked(); });
    }
}

void closeIfAsked() {
    if (g_holds > 0 || !g_closeAsked || g_window == nullptr) {
        return;
    }
    g_window->Close();
}

void noteCloseRequest(GdkEvent* event, gpointer);

// The toolkit puts its own handler back after every yield: set again by
// every hold, so that a close request that comes behind it is seen.
void take() {
    if (g_window != nullptr) {
        gdk_event_handler_set(noteCloseRequest, nullptr, nullptr);
    }
    ++g_holds;
}

void release() {
    if (--g_holds == 0) {
        honourLater();
    }
}

// Every modal dialog holds the close while it is open. A hook asked after
// this one may answer a dialog without showing it, and then no end is told:
// such a dialog holds the close until it is destroyed.
class ModalDialogs : public wxModalDialogHook {
protected:
    int Enter(wxDialog* dialog) override {
        m_open.push_back(dialog);
        take();
        dialog->Bind(wxEVT_DESTROY, [this, dialog](wxWindowDestroyEvent& event) {
            if (event.GetEventObject() == dialog) forget(dialog);
            event.Skip();
        });
        return wxID_NONE;
    }
    void Exit(wxDialog* dialog) override { forget(dialog); }

private:
    void forget(wxDialog* dialog) {
        const auto seen = std::find(m_open.begin(), m_open.end(), dialog);
        if (seen == m_open.end()) {
            return;
        }
        m_open.erase(seen);
        release();
    }

    std::vector<wxDialog*> m_open;
};
ModalDialogs g_modalDialogs;

// Every event passes here first, whatever holds the input: a close request
// the toolkit then drops is still known.
void noteCloseRequest(GdkEvent* event, gpointer) {
    const bool closeRequest = event->type == GDK_DELETE && g_window != nullptr &&
                              event->any.window == gtk_widget_get_window(g_window->GetHandle());
    if (closeRequest) {
        g_closeAsked = true;
    }
    gtk_main_do_event(event);
    // Dropped by the toolkit although nothing holds it (a window disabled
    // for a moment): honoured all the same.
    if (closeRequest && g_holds == 0) {
        honourLater();
    }
}

// The toolkit's own handling, as when no window is watched.
void handOn(GdkEvent* event, gpointer) {
    gtk_main_do_event(event);
}

}  // namespace

namespace closerequests {

void watch(wxTopLevelWindow* window) {
    if (window != nullptr && g_window == nullptr) {
        g_modalDialogs.Register();
        gdk_event_handler_set(noteCloseRequest, nullptr, nullptr);
    } else if (window == nullptr && g_window != nullptr) {
        gdk_event_handler_set(handOn, nullptr, nullptr);
        g_modalDialogs.Unregister();
    }
    g_window = window;
    g_closeAsked = false;
}

void unwatch(wxTopLevelWindow* window) {
    if (window == g_window) {
        watch(nullptr);
    }
}

bool mayCloseNow() {
    if (g_holds > 0) {
        g_closeAsked = true;
        return false;
    }
    g_closeAsked = false;
    return true;
}

bool closeWaiting() {
    return g_closeAsked && g_window != nullptr;
}

Hold::Hold() {
    take();
}

Hold::~Hold() {
    release();
}

}  // namespace closerequests
