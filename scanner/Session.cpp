// The scanner's status, and opening, keeping and ending the session.
#include "VELDOMain.h"

#include "scanner/Records.h"
#include "scanner/ReportBoxes.h"
#include "scanner/Request.h"
#include "scanner/ScannerAddress.h"
#include "scanner/ScannerGlobals.h"
#include "settings/LangText.h"
#include "settings/TextConv.h"

#include <nlohmann/json.hpp>

namespace {

void showStatusPicture(wxStaticBitmap* picture, const wxString& path) {
    picture->SetBitmap(wxBitmap(path, wxBITMAP_TYPE_PNG));
}

}  // namespace

void VELDOFrame::GetScannerStatus() {
    readScannerStatus();
}

bool VELDOFrame::readScannerStatus() {
    if (!takeScannerAddress(CIpAdd, SIPAdd, ss_error, wxICON_ERROR)) {
        return false;
    }

    scanner::Request request;
    request.kind = scanner::Kind::Status;
    request.url = scanner::scannerUrl(s_ipaddress, s_scannerstatusurl);
    request.followRedirects = true;
    const scanner::Response response = scanner::perform(request);
    if (response.transportFailed()) {
        logTransportFailure(response);
        return false;
    }
    // The HTTP status is not examined: any answer of this shape counts.
    const auto record = parseScannerStatus(response.body);
    if (!record) {
        showInvalidAnswer();
        return false;
    }
    mtxtStatus->SetValue(fromLocale(record->scannerState));
    mtxtScannerName->SetValue(fromLocale(record->model));
    if (record->scannerState == "Idle") {
        resetOffline();
    }
    return true;
}

void VELDOFrame::On_StartSession_Click(wxCommandEvent&) {
    if (b_connected) {
        return;
    }
    // A login name that is not UTF-8 cannot go into JSON as it is: its bad
    // bytes become U+FFFD rather than ending the program.
    const std::string body = nlohmann::json{{"OCPUserName", c_logonname}}.dump(
        -1, ' ', false, nlohmann::json::error_handler_t::replace);

    if (!takeScannerAddress(SIPAdd, CIpAdd, ss_exclamation, wxICON_EXCLAMATION)) {
        return;
    }

    scanner::Request request;
    request.method = scanner::Method::Post;
    // The scanner serves one session at a time: one it opens after the
    // program stopped waiting would lock it, so the opening waits long.
    request.kind = scanner::Kind::Lengthy;
    request.url = scanner::scannerUrl(s_ipaddress, s_sessionurl);
    request.body = body;
    const scanner::Response response = scanner::perform(request);
    if (response.transportFailed()) {
        showTransportFailure(response, ss_error);
        return;
    }
    if (response.status != 200) {
        showStatusPicture(bmpScannerStatus, si_offline);
        displayhttpcode(response.status);
        return;
    }
    const auto record = parseSession(response.body);
    if (!record) {
        showInvalidAnswer();
        return;
    }

    const wxString sessionId = fromLocale(record->sessionId);
    mtxtSSessionId->SetValue(sessionId);
    mtxtCSessionId->SetValue(sessionId);
    showStatusPicture(bmpScannerStatus, si_online);
    b_connected = true;
    // Failures of an earlier session do not space this one's status reads.
    m_scanStatusPacer.reset();
    bpEndSession->Enable();
    bpStartScan->Enable();
    bpStopScan->Enable();
    bpGet1Image->Enable();
    OFCheck(false);
    bpSettingOK->Enable();
    bpConnect->Enable();
    bpGetStatus->Enable();
    bpApply->Enable();
    bpGetLog->Enable();
    GetScannerStatus();
    ApplyConfig(false);
    GetConfig();
    bpGetAllImage->Enable();
    bpDeleteallImage->Enable();
}

void VELDOFrame::OnTimerStart(wxTimerEvent&) {
    if (b_connected) {
        runTick(m_ticking, [this] { GetSession(); });
    }
}

void VELDOFrame::GetSession() {
    scanner::Request request;
    request.kind = scanner::Kind::Status;
    request.url = scanner::sessionUrl(s_ipaddress, s_sessionidurl, mtxtSSessionId->GetValue());
    request.followRedirects = true;
    const scanner::Response response = scanner::perform(request);
    // The transport-failure box keeps the English caption in every language.
    if (!answered200(response, "Error")) {
        return;
    }
    const auto state = parseSessionState(response.body);
    if (!state) {
        showInvalidAnswer();
        return;
    }
    mtxtStatus->SetValue(fromLocale(*state));
}

void VELDOFrame::EndSession() {
    // Cleared first, so no timer request of this session starts any more.
    const bool wasConnected = b_connected;
    b_connected = false;

    scanner::Request request;
    request.method = scanner::Method::Delete;
    request.url = scanner::sessionUrl(s_ipaddress, s_sessionidurl, mtxtSSessionId->GetValue());
    request.sink = scanner::Sink::Discard;
    const scanner::Response response = scanner::perform(request);
    if (response.transportFailed()) {
        showTransportFailure(response, ss_error);
        // The scanner may still hold the session, so it stays open here as
        // well, as the window still shows it: End Session can be pressed
        // again, and the close ends it. Restored only once the box is
        // answered, so that no timer box opens behind it.
        b_connected = wasConnected;
        return;
    }
    // Whatever the status: a session the scanner no longer holds is over too.
    resetOffline();
    for (wxBitmapButton* button : {bpEndSession, bpStartScan, bpStopScan, bpGet1Image, bpDelete1Image,
                                   bpGetAllImage, bpDeleteallImage, bpSettingOK, bpConnect, bpGetStatus, bpApply}) {
        button->Disable();
    }
    bpGetLog->Enable();
}

void VELDOFrame::resetOffline() {
    for (wxTextCtrl* field : {mtxtImagesScanned, mtxtPaperDetected, mtxtImagesStored, mtxtMemoryAvailable,
                              mtxtScannerName, mtxtStatus, mtxtLastError}) {
        field->SetValue(wxString());
    }
    showStatusPicture(bmpScannerStatus, si_offline);
    mtxtCSessionId->SetValue(wxString());
    mtxtSSessionId->SetValue(wxString());
}

void VELDOFrame::On_Connect_Click(wxCommandEvent&) {
    GetScannerStatus();
}

void VELDOFrame::On_EndSession_Click(wxCommandEvent&) {
    EndSession();
}
