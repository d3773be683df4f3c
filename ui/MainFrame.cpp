// Construction and closing of the main frame.
#include "VELDOMain.h"

#include "scanner/ScannerGlobals.h"
#include "ui/CloseRequests.h"

#include <wx/log.h>
#include <wx/utils.h>

namespace {

constexpr long kFrameStyle = wxCAPTION | wxTAB_TRAVERSAL | wxCLOSE_BOX | wxMINIMIZE_BOX | wxMAXIMIZE_BOX;

// A request holds the window until the scanner answers; the busy cursor
// says that it is waiting.
class BusyCursorWhileWaiting : public scanner::WaitIndicator {
public:
    void begin() override { wxBeginBusyCursor(); }
    void end() override { wxEndBusyCursor(); }
};
BusyCursorWhileWaiting g_busyCursor;

// The toolkit's log shows what it holds in a box once the event loop next
// idles, which for what the close reports is after the window has gone:
// while it lives, such messages go to standard error instead.
class LogWithoutBox {
public:
    LogWithoutBox() {
        if (dynamic_cast<wxLogGui*>(wxLog::GetActiveTarget()) != nullptr) {
            m_previous = wxLog::SetActiveTarget(new wxLogStderr);
        }
    }
    ~LogWithoutBox() {
        if (m_previous != nullptr) {
            delete wxLog::SetActiveTarget(m_previous);
        }
    }
    LogWithoutBox(const LogWithoutBox&) = delete;
    LogWithoutBox& operator=(const LogWithoutBox&) = delete;

private:
    wxLog* m_previous = nullptr;
};

}  // namespace

VELDOFrame::VELDOFrame(wxWindow* parent)
    : GUIFrame(parent, wxID_ANY, "MT Driverless Scanner", wxDefaultPosition, wxSize(1580, 1050),
               kFrameStyle) {
    watchFormatList();
    InitParameter();
    InitSetting();
    InitLang();
    scanner::setWaitIndicator(&g_busyCursor);
    closerequests::watch(this);
}

VELDOFrame::~VELDOFrame() {
    closerequests::watch(nullptr);
    scanner::setWaitIndicator(nullptr);
}

void VELDOFrame::OnClose(wxCloseEvent&) {
    // A close asked for again while this one's box is open.
    if (m_closing) {
        return;
    }
    m_closing = true;
    SaveLastSetting();
    // Pages staged for a merge that never came would end with the program.
    storeStagedPagesBeforeExit();
    if (b_connected) {
        const LogWithoutBox log;
        // Only whether the session still needs ending hangs on the status,
        // so a scanner whose last status read failed is not asked again:
        // it is ended, as it would be after that read failed too. One that
        // answered is given a status read's usual time, so that a slow
        // scanner's end goes out on the connection the read used.
        const bool answered = !m_scanStatusPacer.failing() && readScannerStatus();
        // A scanner that did not answer may still hold the session, and
        // the Status field may still read the session's own state.
        if (!answered || mtxtStatus->GetValue() != "Idle") {
            EndSession();
        }
        b_connected = false;
    }
    // The close is never refused.
    Destroy();
}

void VELDOFrame::OnNBPageChanging(wxBookCtrlEvent&) {
    // The change always goes ahead.
}

void VELDOFrame::On_SettingCancel_Click(wxCommandEvent& event) { event.Skip(); }
void VELDOFrame::On__pdColor_Change(wxCommandEvent& event) { event.Skip(); }
void VELDOFrame::On_pdDPI_Change(wxCommandEvent& event) { event.Skip(); }
void VELDOFrame::On_pdSide_Change(wxCommandEvent& event) { event.Skip(); }
void VELDOFrame::On__pdBlankPage_Change(wxCommandEvent& event) { event.Skip(); }
void VELDOFrame::On_pdAutoBright_Change(wxCommandEvent& event) { event.Skip(); }
void VELDOFrame::On_pdBinMode_Change(wxCommandEvent& event) { event.Skip(); }

void VELDOFrame::On_ProfileOK_Click(wxCommandEvent&) {
    // The Save button stays hidden; Apply is what stores a profile.
}

void VELDOFrame::On_OutputCancel_Click(wxCommandEvent&) {}
