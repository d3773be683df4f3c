#include "ui/MessageBox.h"

#include "ui/CloseRequests.h"

#include <wx/msgdlg.h>

int ShowMessage(const wxString& message, const wxString& caption, long style) {
    const closerequests::BoxOpen open;
    return wxMessageBox(message, caption, style, nullptr);
}
