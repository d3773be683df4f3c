// The real main frame with every protected member of the form and the
// frame's menu pictures made public, so that tests can reach the controls,
// the timers and the handlers directly. Nothing is overridden: it behaves
// exactly as VELDOFrame.
#pragma once

#include "VELDOMain.h"

// This class holds only using-declarations, which change access and nothing else. A TestFrame
// therefore has VELDOFrame's layout, event table and handlers, and a test that reaches a control
// or calls a handler through these names drives the real frame. Each listed name must be a member
// that VELDOFrame itself can reach. Renaming or removing one in the frame or its form stops this
// header from compiling rather than failing a test. The inherited constructors let create pass the
// parent exactly as VELDOFrame takes it.
class TestFrame : public VELDOFrame {
public:
    using VELDOFrame::VELDOFrame;

    // Makes the frame without a parent, as the application does, and shows
    // it. The window system owns it; GuiTest destroys it after the test.
    static TestFrame* create() {
        // With a null parent the frame is a top-level window, so it is listed in
        // wxTopLevelWindows. If a test leaves it open, destroyLeftWindows in the window start
        // state finds it there and destroys it. It lives on the heap because a wx top-level window
        // is removed through Destroy, not by going out of scope.
        auto* frame = new TestFrame(nullptr);
        // The frame is shown before any test sees it. Checks of focus, screen rectangles and
        // simulated key presses, such as the Tab test on the address fields, only work on a window
        // that is on screen.
        frame->Show();
        // The caller gets a pointer it does not own. It stays valid until the window is destroyed,
        // either after the test or earlier when the test closes the frame itself.
        return frame;
    }

    // The left-menu pictures.
    using VELDOFrame::bmpScan;
    using VELDOFrame::bmpScanPress;
    using VELDOFrame::bmpConnection;
    using VELDOFrame::bmpConnectionPress;
    using VELDOFrame::bmpProfile;
    using VELDOFrame::bmpProfilePress;
    using VELDOFrame::bmpOutput;
    using VELDOFrame::bmpOutputPress;
    using VELDOFrame::bmpAbout;
    using VELDOFrame::bmpAboutPress;
    using VELDOFrame::bmpLog;
    using VELDOFrame::bmpLogPress;

    // Frame and left menu.
    using VELDOFrame::m_splitter4;
    using VELDOFrame::pnlMenu;
    using VELDOFrame::bpMyScan;
    using VELDOFrame::bpMyConnection;
    using VELDOFrame::bpMyProfile;
    using VELDOFrame::bpMyOutput;
    using VELDOFrame::bpMyLog;
    using VELDOFrame::bpMyAbout;
    using VELDOFrame::pnlRight;
    using VELDOFrame::m_splitter2;
    using VELDOFrame::pnlNotebook;
    using VELDOFrame::NBMain;

    // Scan page, upper panel.
    using VELDOFrame::pnlScan;
    using VELDOFrame::pnlScanTop;
    using VELDOFrame::lblSIPAdd;
    using VELDOFrame::SIPAdd;
    using VELDOFrame::bpStartSession;
    using VELDOFrame::lblSSessionId;
    using VELDOFrame::mtxtSSessionId;
    using VELDOFrame::bpStartScan;
    using VELDOFrame::bpGet1Image;
    using VELDOFrame::spGet1Image;
    using VELDOFrame::bpGetAllImage;
    using VELDOFrame::bpDelete1Image;
    using VELDOFrame::spDelete1Image;
    using VELDOFrame::bpDeleteallImage;
    using VELDOFrame::bpStopScan;
    using VELDOFrame::bpEndSession;
    using VELDOFrame::bmpScannerStatus;
    using VELDOFrame::lblScannerStatus;
    using VELDOFrame::lblSImagesScanned;
    using VELDOFrame::mtxtSImagesScanned;
    using VELDOFrame::chkMergePDF;
    using VELDOFrame::lblAutoStart;
    using VELDOFrame::ChAutoStart;
    using VELDOFrame::lblMaxDocLength;
    using VELDOFrame::slMaxDocLength;
    using VELDOFrame::lblLanguage;
    using VELDOFrame::ChLang;
    using VELDOFrame::bpSettingOK;

    // Connection page.
    using VELDOFrame::pnlConnection;
    using VELDOFrame::pnlConnectionInner;
    using VELDOFrame::lblConnection;
    using VELDOFrame::lblCIpAdd;
    using VELDOFrame::CIpAdd;
    using VELDOFrame::lblStatus;
    using VELDOFrame::mtxtStatus;
    using VELDOFrame::bpConnect;
    using VELDOFrame::mtxtConfigEcho;
    using VELDOFrame::lblScannerName;
    using VELDOFrame::mtxtScannerName;
    using VELDOFrame::lblCSessionId;
    using VELDOFrame::mtxtCSessionId;

    // Scan page, status panel.
    using VELDOFrame::pnlScanStatus;
    using VELDOFrame::lblScanStatus;
    using VELDOFrame::lblImagesScanned;
    using VELDOFrame::mtxtImagesScanned;
    using VELDOFrame::lblPaperDetected;
    using VELDOFrame::mtxtPaperDetected;
    using VELDOFrame::lblImagesStored;
    using VELDOFrame::mtxtImagesStored;
    using VELDOFrame::lblLastError;
    using VELDOFrame::mtxtLastError;
    using VELDOFrame::lblMemoryAvailable;
    using VELDOFrame::mtxtMemoryAvailable;
    using VELDOFrame::bpGetStatus;

    // Profile page.
    using VELDOFrame::pnlProfile;
    using VELDOFrame::pnlProfileInner;
    using VELDOFrame::lblProfile;
    using VELDOFrame::pdProfile;
    using VELDOFrame::lblColor;
    using VELDOFrame::pdColor;
    using VELDOFrame::lblDPI;
    using VELDOFrame::pdDPI;
    using VELDOFrame::lblSide;
    using VELDOFrame::pdSide;
    using VELDOFrame::lblBlankPage;
    using VELDOFrame::pdBlankPage;
    using VELDOFrame::lblOutputFormat;
    using VELDOFrame::pdOutputFormat;
    using VELDOFrame::lblAutoBright;
    using VELDOFrame::pdAutoBright;
    using VELDOFrame::lblBinMode;
    using VELDOFrame::pdBinMode;
    using VELDOFrame::lblContrast;
    using VELDOFrame::slContrast;
    using VELDOFrame::lblBS;
    using VELDOFrame::pdBS;
    using VELDOFrame::lblBSAgg;
    using VELDOFrame::slBSAgg;
    using VELDOFrame::lblFB;
    using VELDOFrame::pdFB;
    using VELDOFrame::lblFBAgg;
    using VELDOFrame::slFBAgg;
    using VELDOFrame::lblCDO;
    using VELDOFrame::pdCDO;
    using VELDOFrame::lblCDOAgg;
    using VELDOFrame::slCDOAgg;
    using VELDOFrame::lblBalMode;
    using VELDOFrame::pdBalMode;
    using VELDOFrame::lblBalAgg;
    using VELDOFrame::slBalAgg;
    using VELDOFrame::lblBalRed;
    using VELDOFrame::slBalRed;
    using VELDOFrame::lblBalBlue;
    using VELDOFrame::slBalBlue;
    using VELDOFrame::lblBalGreen;
    using VELDOFrame::slBalGreen;
    using VELDOFrame::bpApply;
    using VELDOFrame::bpProfileOK;

    // Output Option page.
    using VELDOFrame::pnlOutput;
    using VELDOFrame::pnlOutputInner;
    using VELDOFrame::LBFormat;
    using VELDOFrame::lblPrefix;
    using VELDOFrame::mtxtPrefix;
    using VELDOFrame::lblSeqNo;
    using VELDOFrame::mtxtsqno;
    using VELDOFrame::lblSeqMin;
    using VELDOFrame::lblFormat;
    using VELDOFrame::mtxtFormat;
    using VELDOFrame::bpDeleteFormat;
    using VELDOFrame::bpDelAllFormat;
    using VELDOFrame::lblOutputDir;
    using VELDOFrame::dpOutputDir;
    using VELDOFrame::bpOutputOK;
    using VELDOFrame::bpOutputCancel;

    // Log page.
    using VELDOFrame::pnlLog;
    using VELDOFrame::bpGetLog;
    using VELDOFrame::mtxtLogFile;
    using VELDOFrame::stcLog;

    // Scanner-settings panel.
    using VELDOFrame::pnlSetting;
    using VELDOFrame::pnlSettingInner;
    using VELDOFrame::lblScannerSetting;
    using VELDOFrame::gridSetting;

    // Timers, held by value.
    using VELDOFrame::tmrScanStatus;
    using VELDOFrame::tmrSession;

    // Handlers, in the form's slot order: the frame's own where it overrides
    // one, the form's default otherwise.
    using VELDOFrame::OnActivate;
    using VELDOFrame::OnActivateApp;
    using VELDOFrame::OnClose;
    using VELDOFrame::OnMyScanClick;
    using VELDOFrame::OnMyConnectionClick;
    using VELDOFrame::OnMyProfileClick;
    using VELDOFrame::OnMyOutputClick;
    using VELDOFrame::OnMyLangClick;
    using VELDOFrame::OnMyAboutClick;
    using VELDOFrame::OnNBPageChanged;
    using VELDOFrame::OnNBPageChanging;
    using VELDOFrame::On_SIPAdd_Enter;
    using VELDOFrame::On_StartSession_Click;
    using VELDOFrame::On_StartScan_Click;
    using VELDOFrame::On_Get1Image_Click;
    using VELDOFrame::On_GetAllImage_Click;
    using VELDOFrame::On_Delete1Image_Click;
    using VELDOFrame::On_DeleteallImage_Click;
    using VELDOFrame::On_StopScan_Click;
    using VELDOFrame::On_EndSession_Click;
    using VELDOFrame::On_ChLang_Change;
    using VELDOFrame::On_SettingOK_Click;
    using VELDOFrame::On_SettingCancel_Click;
    using VELDOFrame::On_CIpAdd_Enter;
    using VELDOFrame::On_Connect_Click;
    using VELDOFrame::On_GetStatus_Click;
    using VELDOFrame::On_pdProfile_Change;
    using VELDOFrame::On__pdColor_Change;
    using VELDOFrame::On_pdDPI_Change;
    using VELDOFrame::On_pdSide_Change;
    using VELDOFrame::On__pdBlankPage_Change;
    using VELDOFrame::On_pdOutputFormat_Change;
    using VELDOFrame::On_pdAutoBright_Change;
    using VELDOFrame::On_pdBinMode_Change;
    using VELDOFrame::On_pdBS_Change;
    using VELDOFrame::On_pdFB_Change;
    using VELDOFrame::On_pdCDO_Change;
    using VELDOFrame::On__pdBalMode_Change;
    using VELDOFrame::On_Apply_Click;
    using VELDOFrame::On_ProfileOK_Click;
    using VELDOFrame::On_LBitemSelected;
    using VELDOFrame::On_mtxtsqno_char;
    using VELDOFrame::On_DeleteFormatClick;
    using VELDOFrame::On_DelAllFormatClick;
    using VELDOFrame::On_OutputOK_Click;
    using VELDOFrame::On_OutputCancel_Click;
    using VELDOFrame::On_bpGetLog_Clicked;
    using VELDOFrame::OnTimer2Start;
    using VELDOFrame::OnTimerStart;

    // One-time idle handlers that place the splitters' sashes.
    using VELDOFrame::m_splitter4OnIdle;
    using VELDOFrame::m_splitter2OnIdle;
};
