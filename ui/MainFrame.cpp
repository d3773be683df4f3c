// Construction and closing of the main frame.
#include "VELDOMain.h"

#include "scanner/ScannerGlobals.h"

namespace {
constexpr long kFrameStyle = wxCAPTION | wxTAB_TRAVERSAL | wxCLOSE_BOX | wxMINIMIZE_BOX | wxMAXIMIZE_BOX;
}

VELDOFrame::VELDOFrame(wxWindow* parent)
    : GUIFrame(parent, wxID_ANY, "MT Driverless Scanner", wxDefaultPosition, wxSize(1580, 1050),
               kFrameStyle) {
    watchFormatListFocus();
    InitParameter();
    InitSetting();
    InitLang();
}

void VELDOFrame::OnClose(wxCloseEvent&) {
    SaveLastSetting();
    // Pages staged for a merge that never came would end with the program.
    storeStagedPagesBeforeExit();
    if (b_connected) {
        // The operator is leaving: a scanner that does not answer at once
        // is not waited for.
        const scanner::LeavingRequests leaving;
        GetScannerStatus();
        if (mtxtStatus->GetValue() != "Idle") {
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
