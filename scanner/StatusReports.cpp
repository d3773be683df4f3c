// The frame's reports of an answer whose status is not 200: the status's
// box in the current language (scanner/ReportTexts.h), after a transport
// failure the library's text instead.
#include "VELDOMain.h"

#include "scanner/ReportBoxes.h"
#include "scanner/ScannerGlobals.h"
#include "scanner/ReportTexts.h"
#include "settings/LangText.h"
#include "ui/MessageBox.h"

void VELDOFrame::displayhttpcode(long status) {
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
