// The scan status, and starting and stopping a scan.
#include "VELDOMain.h"

#include "scanner/Records.h"
#include "scanner/ReportBoxes.h"
#include "scanner/Request.h"
#include "scanner/ScannerAddress.h"
#include "scanner/ScannerGlobals.h"
#include "settings/LangText.h"
#include "settings/TextConv.h"

#include <chrono>
#include <thread>

namespace {

// POST with an empty body to a session path.
scanner::Request emptyPost(const std::string& path, const wxString& sessionId, scanner::Sink sink) {
    scanner::Request request;
    request.method = scanner::Method::Post;
    request.kind = scanner::Kind::Lengthy;
    request.url = scanner::sessionUrl(s_ipaddress, path, sessionId);
    request.sink = sink;
    return request;
}

scanner::Request scanStatusRequest(const wxString& sessionId) {
    scanner::Request request;
    request.kind = scanner::Kind::Status;
    request.url = scanner::sessionUrl(s_ipaddress, s_sessionidurl, sessionId);
    request.followRedirects = true;
    return request;
}

// Whether the last scan-status read was given up at its limit, the scanner
// not answering: only such a read makes the status timer wait.
bool lastStatusReadGivenUp = false;

}  // namespace

std::optional<SessionStatusRecord> VELDOFrame::readScanStatus() {
    const scanner::Response response = scanner::perform(scanStatusRequest(mtxtSSessionId->GetValue()));
    lastStatusReadGivenUp = response.code == CURLE_OPERATION_TIMEDOUT;
    if (!answered200(response, ss_error)) {
        return std::nullopt;
    }
    auto record = parseSessionStatus(response.body);
    if (!record) {
        showInvalidAnswer();
    }
    return record;
}

void VELDOFrame::showScanCounters(const SessionStatusRecord& record) {
    const wxString scanned = fromLocale(record.numImagesScannedText);
    mtxtImagesScanned->SetValue(scanned);
    mtxtSImagesScanned->SetValue(scanned);
}

void VELDOFrame::showScanDetails(const SessionStatusRecord& record) {
    mtxtImagesStored->SetValue(fromLocale(record.numImagesStoredText));
    mtxtMemoryAvailable->SetValue(fromLocale(record.percentAvailableText + "%"));
    // The same English words in every language.
    mtxtPaperDetected->SetValue(record.paperDetected ? "Yes" : "No");
    mtxtLastError->SetValue(fromLocale(record.lastError));
    g_state = record.state;
}

bool VELDOFrame::GetScanStatus() {
    const auto record = readScanStatus();
    if (!record) {
        return false;
    }
    showScanCounters(*record);
    g_imagescanned = record->numImagesScanned;
    showScanDetails(*record);
    mtxtStatus->SetValue(fromLocale(g_state));
    return true;
}

void VELDOFrame::OnTimer2Start(wxTimerEvent&) {
    if (!b_connected) {
        // The next session is asked at once.
        m_scanStatusPacer.reset();
        return;
    }
    runPacedTick(m_ticking, m_scanStatusPacer, [this] {
        if (GetScanStatus()) {
            return TickEnd::Answered;
        }
        return lastStatusReadGivenUp ? TickEnd::GivenUp : TickEnd::FailedAtOnce;
    });
}

void VELDOFrame::On_GetStatus_Click(wxCommandEvent&) {
    // Refreshes the fields and the state but not the page count or the
    // status field, which the operations that rely on them read.
    const auto record = readScanStatus();
    if (record) {
        showScanCounters(*record);
        showScanDetails(*record);
    }
}

void VELDOFrame::On_StartScan_Click(wxCommandEvent&) {
    b_allimagedelete = false;
    GetScannerStatus();
    if (mtxtStatus->GetValue() == "Scanning") {
        return;
    }
    const int scannedBefore = g_imagescanned;
    const scanner::Response response =
        scanner::perform(emptyPost(s_startscanurl, mtxtSSessionId->GetValue(), scanner::Sink::Discard));
    if (response.transportFailed()) {
        // Given up after it went out, the scan may have started all the
        // same, or start a moment later; the operator is asked to try again
        // only when the scan status has not shown it for a while, or a
        // second click would scan the pages a second time.
        if (response.sent && scanHasStarted(scannedBefore)) {
            b_scanned = true;
            return;
        }
        showTransportFailure(response, ss_error);
        return;
    }
    b_scanned = response.status == 200;
    if (!b_scanned) {
        displayhttpcode(response.status);
    }
}

bool VELDOFrame::scanHasStarted(int scannedBefore) {
    using Clock = std::chrono::steady_clock;
    // Far enough apart that a scanner busy starting its feeder is not
    // pressed, close enough that the scan shows soon after it does.
    constexpr auto kPause = std::chrono::milliseconds(500);
    const auto until = Clock::now() + std::chrono::milliseconds(scanner::requestLimits().startWatchMs);
    // The window is held as during the request itself.
    scanner::WaitIndicator* indicator = scanner::waitIndicator();
    if (indicator != nullptr) indicator->begin();
    bool started = false;
    for (;;) {
        const scanner::Response response = scanner::perform(scanStatusRequest(mtxtSSessionId->GetValue()));
        if (!response.transportFailed() && response.status == 200) {
            const auto record = parseSessionStatus(response.body);
            if (record && (record->state == "Scanning" || record->numImagesScanned > scannedBefore)) {
                started = true;
                break;
            }
        } else if (response.code == CURLE_OPERATION_TIMEDOUT) {
            // A scanner that lets a status read run out will not show the
            // scan within the watch either.
            break;
        }
        if (Clock::now() + kPause >= until) break;
        std::this_thread::sleep_for(kPause);
    }
    if (indicator != nullptr) indicator->end();
    return started;
}

void VELDOFrame::StopScan() {
    if (!takeScannerAddress(CIpAdd, SIPAdd, ss_exclamation, wxICON_EXCLAMATION)) {
        return;
    }
    const scanner::Response response =
        scanner::perform(emptyPost(s_stopscanurl, mtxtSSessionId->GetValue(), scanner::Sink::Text));
    if (response.transportFailed()) {
        logTransportFailure(response);
        return;
    }
    if (response.status != 200) {
        displayhttpcode(response.status);
    }
}

void VELDOFrame::On_StopScan_Click(wxCommandEvent&) {
    StopScan();
}
