/*
 * Counts the live DialogsOnScreen hooks, each registered for as long as it lives, and answers a
 * shown GTK dialog by turning a wx button id into its response.
 */
#include "support/DialogsOnScreen.h"

#include <wx/defs.h>

#include <gtk/gtk.h>

namespace {

// Nested instances each add one, so active() stays true until the last one ends.
int g_active = 0;

GtkResponseType gtkResponse(int id) {
    switch (id) {
    case wxID_YES:
        return GTK_RESPONSE_YES;
    case wxID_NO:
        return GTK_RESPONSE_NO;
    case wxID_CANCEL:
        return GTK_RESPONSE_CANCEL;
    default:
        return GTK_RESPONSE_OK;
    }
}

}  // namespace

namespace testsupport {

DialogsOnScreen::DialogsOnScreen() {
    ++g_active;
    Register();
}

DialogsOnScreen::~DialogsOnScreen() {
    Unregister();
    --g_active;
}

bool DialogsOnScreen::active() { return g_active > 0; }

void respondOnScreen(GtkWidget* dialog, int id) { gtk_dialog_response(GTK_DIALOG(dialog), gtkResponse(id)); }

}  // namespace testsupport
