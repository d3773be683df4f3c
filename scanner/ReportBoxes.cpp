#include "scanner/ReportBoxes.h"

#include "settings/LangText.h"
#include "settings/TextConv.h"
#include "ui/MessageBox.h"

#include <wx/log.h>

#include <cstring>

void showTransportFailure(const scanner::Response& response, const wxString& caption) {
    ShowMessage(fromLocale(response.errorText()), caption, wxOK | wxICON_ERROR);
}

void logTransportFailure(const scanner::Response& response) {
    wxLogMessage("%s", fromLocale(response.errorText()));
}

void showSystemError(int error) {
    ShowMessage(fromLocale(std::strerror(error)), ss_error, wxOK | wxICON_ERROR);
}

wxString fileNotWritten(const std::string& path, int error) {
    return ss_file_not_written + fromLocale(path) + "\n" + fromLocale(std::strerror(error));
}

void showFileNotWritten(const std::string& path, int error) {
    ShowMessage(fileNotWritten(path, error), ss_error, wxOK | wxICON_ERROR);
}

void showInvalidAnswer() {
    ShowMessage(ss_invalid_answer, ss_error, wxOK | wxICON_ERROR);
}

void showScanNotFinished(const std::string& state, int scanned) {
    if (scanned != 0) {
        ShowMessage(fromLocale(state), ss_info, wxOK | wxICON_EXCLAMATION);
    } else {
        ShowMessage(ss_no_image_scanned, ss_exclamation, wxOK | wxICON_EXCLAMATION);
    }
}
