/*
 * Reports request failures: the library's transport text, shown under a caption or written to the
 * wxWidgets log, and a fixed error box for an unexpected answer.
 */
#include "scanner/Reports.h"

#include "settings/LangText.h"
#include "settings/TextConv.h"
#include "ui/MessageBox.h"

#include <wx/log.h>

void showTransportFailure(const scanner::Response& response, const wxString& caption) {
    ShowMessage(fromLocale(response.errorText()), caption, wxOK | wxICON_ERROR);
}

void logTransportFailure(const scanner::Response& response) {
    wxLogMessage("%s", fromLocale(response.errorText()));
}

void showInvalidAnswer() {
    ShowMessage(ss_invalid_answer, ss_error, wxOK | wxICON_ERROR);
}
