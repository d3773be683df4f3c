#include "ui/MessageBox.h"

#include <wx/msgdlg.h>

int ShowMessage(const wxString& message, const wxString& caption, long style) {
    return wxMessageBox(message, caption, style, nullptr);
}
