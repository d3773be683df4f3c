/*
 * Reports failures to the operator in modal boxes or the log, converting the library's and the
 * system's narrow texts with fromLocale. answered200 gates each operation before it reads an
 * answer: a transport failure shows the library's text under the caller's caption, any status but
 * 200 goes to displayhttpcode, and only a 200 returns true.
 */
#include "scanner/ReportBoxes.h"

#include "VELDOMain.h"
#include "scanner/ReportTexts.h"
#include "scanner/ScannerGlobals.h"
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

void showFileNotWritten(const std::string& path, int error) {
    ShowMessage(fileNotWritten(path, error), ss_error, wxOK | wxICON_ERROR);
}

void showInvalidAnswer() {
    ShowMessage(ss_invalid_answer, ss_error, wxOK | wxICON_ERROR);
}

void showScanNotFinished(const std::string& state, int scanned) {
    // With pages counted, the scanner's own state is shown as information; with none, the fixed
    // no-image text is shown instead.
    if (scanned != 0) {
        ShowMessage(fromLocale(state), ss_info, wxOK | wxICON_EXCLAMATION);
    } else {
        ShowMessage(ss_no_image_scanned, ss_exclamation, wxOK | wxICON_EXCLAMATION);
    }
}

// The frame's reports of an answer whose status is not 200: the status's
// box in the current language, after a transport failure the library's
// text instead.
void VELDOFrame::displayhttpcode(long status) {
    // The 405 text is chosen from g_http405response, so it follows whichever refused body was
    // stored last.
    ShowMessage(httpStatusText(status, g_http405response), ss_error, wxOK | wxICON_ERROR);
}

bool VELDOFrame::answered200(const scanner::Response& response, const wxString& transportCaption) {
    if (response.transportFailed()) {
        showTransportFailure(response, transportCaption);
        return false;
    }
    if (response.status != 200) {
        displayhttpcode(response.status);
        return false;
    }
    return true;
}

wxString VELDOFrame::return405msg(std::string body) {
    return text405(body);
}
