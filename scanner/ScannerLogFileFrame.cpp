// Fetching the scanner's log: it is read without a session, so the open
// session ends first; the text is added to the Log page and saved to a
// time-stamped file in the log folder.
#include "VELDOMain.h"

#include "scanner/ReportBoxes.h"
#include "scanner/Request.h"
#include "scanner/ScannerGlobals.h"
#include "scanner/ScannerLogFile.h"
#include "settings/LangText.h"
#include "settings/SettingsGlobals.h"
#include "settings/TextConv.h"
#include "ui/CloseRequests.h"
#include "ui/MessageBox.h"

#include <ctime>

void VELDOFrame::On_bpGetLog_Clicked(wxCommandEvent&) {
    // A close asked for meanwhile waits for the log to be saved.
    const closerequests::Hold running;
    // Only a plain Yes ends the session; a box closed without an answer
    // leaves it open.
    if (ShowMessage(ss_ConfirmDisconnect, ss_info, wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION) != wxYES) {
        return;
    }
    EndSession();

    s_ipaddress = toLocale(SIPAdd->GetValue());
    scanner::Request request;
    request.url = scanner::scannerUrl(s_ipaddress, s_scannerlogurl);
    request.kind = scanner::Kind::Transfer;
    request.followRedirects = true;
    const scanner::Response response = scanner::perform(request);
    if (!answered200(response, ss_error)) {
        return;
    }

    stcLog->AppendText(scannerlog::viewText(response.body));

    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const std::string path = s_logpath + scannerlog::fileName(local);
    if (const int error = scannerlog::writeFile(path, response.body)) {
        // The name field shows only a log that was saved.
        showSystemError(error);
        return;
    }
    mtxtLogFile->SetValue(fromLocale(path));
}
