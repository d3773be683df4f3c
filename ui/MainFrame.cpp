// Construction and closing of the main frame.
#include "VELDOMain.h"

#include "scanner/ScannerGlobals.h"
#include "ui/CloseRequests.h"
#include "ui/MessageBox.h"
#include "ui/forms/AboutFrame.h"
#include "ui/forms/ImgFrame.h"

#include <wx/app.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <gdk/gdk.h>

#include <vector>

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

// Hides the frame and the windows without parent it opened (the viewer, the
// About window) at once, and destroys those: once the frame is gone too,
// the program ends.
void leaveTheScreen(wxTopLevelWindow* frame) {
    frame->Hide();
    const std::vector<wxWindow*> windows(wxTopLevelWindows.begin(), wxTopLevelWindows.end());
    for (wxWindow* window : windows) {
        if (dynamic_cast<ImgFrame*>(window) != nullptr || dynamic_cast<AboutFrame*>(window) != nullptr) {
            window->Hide();
            window->Destroy();
        }
    }
    // The hiding reaches the display before anything waits on the scanner.
    gdk_display_flush(gdk_display_get_default());
}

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
    closerequests::unwatch(this);
    scanner::setWaitIndicator(nullptr);
}

void VELDOFrame::OnClose(wxCloseEvent&) {
    // A close asked for again while this one's box is open.
    if (m_closing) {
        return;
    }
    // A box or an operation under way: closed once it has come to its end.
    if (!closerequests::mayCloseNow()) {
        return;
    }
    m_closing = true;
    closerequests::unwatch(this);
    SaveLastSetting();
    // Pages staged for a merge that never came would end with the program.
    storeStagedPagesBeforeExit();
    // Nothing of the program stays on screen while the scanner is waited
    // for; the viewer and the About window show a session that is over.
    tmrScanStatus.Stop();
    tmrSession.Stop();
    leaveTheScreen(this);
    if (b_connected) {
        // Nothing on screen could answer a box now, and a box would bring
        // the program back after its window had gone.
        const NoBoxes noBoxes;
        const LogWithoutBox log;
        // Ended whatever the scanner would say of its state: a status read
        // could only delay the end, and an "Idle" answer would empty the
        // session identifier the end needs.
        EndSession();
        b_connected = false;
    }
    // The close is never refused. Deleted once the event loop idles, which
    // nothing on screen would otherwise make it do.
    Destroy();
    wxWakeUpIdle();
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
