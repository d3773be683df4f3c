// The main window's form: builds every window, binds every event to a
// virtual handler that only skips it, and starts the two timers. The main
// frame derives from it and overrides the handlers.
#pragma once

#include <wx/bmpbuttn.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/filepicker.h>
#include <wx/frame.h>
#include <wx/grid.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/splitter.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/stc/stc.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <cstddef>

class GUIFrame : public wxFrame {
public:
    // One row of the binding table: which window raises the event, its type
    // and id, and the handler slot it reaches. The constructor connects the
    // rows in order and the destructor disconnects the same rows.
    struct Binding {
        wxEvtHandler* source;
        wxEventType type;
        // Window id the event must carry to reach the handler, where wxID_ANY matches every id.
        // Timer events carry their timer's id, so the 100 and 200 below keep the two timers' ticks
        // apart.
        int id;
        // Handlers with specific event parameters are cast to this generic member-pointer type.
        // The row's event type must match the handler's parameter type, because dispatch calls
        // through the cast. For example, a wxKeyEvent slot bound to a button event would receive
        // the wrong object.
        wxObjectEventFunction handler;
        // The row keeps only the pointer, so the text must outlive the frame. A string literal
        // does.
        const char* name;
    };

    // The two timer ids must stay distinct. If they did not, a handler bound by id would also
    // receive the other timer's ticks.
    static constexpr int kScanStatusTimerId = 200;
    static constexpr int kSessionTimerId = 100;
    // 1000 ms is one tick per second, and 300000 ms below is 300 s, one tick every five minutes.
    static constexpr int kScanStatusIntervalMs = 1000;
    static constexpr int kSessionIntervalMs = 300000;
    // Fixed length of m_bindings and of the range that bindings() exposes. It must equal the
    // number of rows the table is filled with, so change it together with the rows.
    static constexpr std::size_t kBindingCount = 48;

    GUIFrame(wxWindow* parent, wxWindowID id, const wxString& title,
             const wxPoint& pos, const wxSize& size, long style);
    // This body runs before the wxWindow destructor destroys the child windows. The sources named
    // in the rows therefore still exist while the rows are disconnected.
    ~GUIFrame() override;

    // The bindings in the order in which they were made.
    const Binding* bindings() const { return m_bindings; }

protected:
    // Frame and left menu.
    wxSplitterWindow* m_splitter4;
    wxPanel* pnlMenu;
    wxBitmapButton* bpMyScan;
    wxBitmapButton* bpMyConnection;
    wxBitmapButton* bpMyProfile;
    wxBitmapButton* bpMyOutput;
    wxBitmapButton* bpMyLog;
    wxBitmapButton* bpMyAbout;
    wxPanel* pnlRight;
    wxSplitterWindow* m_splitter2;
    wxPanel* pnlNotebook;
    wxNotebook* NBMain;

    // Scan page, upper panel.
    wxPanel* pnlScan;
    wxPanel* pnlScanTop;
    wxStaticText* lblSIPAdd;
    wxTextCtrl* SIPAdd;
    wxBitmapButton* bpStartSession;
    wxStaticText* lblSSessionId;
    wxTextCtrl* mtxtSSessionId;
    wxBitmapButton* bpStartScan;
    wxBitmapButton* bpGet1Image;
    // Holds a double, so a handler that reads it as an index or count has to convert the value to
    // an integer.
    wxSpinCtrlDouble* spGet1Image;
    wxBitmapButton* bpGetAllImage;
    wxBitmapButton* bpDelete1Image;
    wxSpinCtrlDouble* spDelete1Image;
    wxBitmapButton* bpDeleteallImage;
    wxBitmapButton* bpStopScan;
    wxBitmapButton* bpEndSession;
    wxStaticBitmap* bmpScannerStatus;
    wxStaticText* lblScannerStatus;
    wxStaticText* lblSImagesScanned;
    wxTextCtrl* mtxtSImagesScanned;
    wxCheckBox* chkMergePDF;
    wxStaticText* lblAutoStart;
    wxChoice* ChAutoStart;
    wxStaticText* lblMaxDocLength;
    // The slider yields an int within the range it was built with. A handler reads the position
    // through GetValue().
    wxSlider* slMaxDocLength;
    wxStaticText* lblLanguage;
    wxChoice* ChLang;
    wxBitmapButton* bpSettingOK;

    // Connection page.
    wxPanel* pnlConnection;
    wxPanel* pnlConnectionInner;
    wxStaticText* lblConnection;
    wxStaticText* lblCIpAdd;
    wxTextCtrl* CIpAdd;
    wxStaticText* lblStatus;   // placed on the Scan page's status panel
    wxTextCtrl* mtxtStatus;    // placed on the Scan page's status panel
    wxBitmapButton* bpConnect;
    wxTextCtrl* mtxtConfigEcho;
    wxStaticText* lblScannerName;
    wxTextCtrl* mtxtScannerName;
    wxStaticText* lblCSessionId;
    wxTextCtrl* mtxtCSessionId;

    // Scan page, status panel.
    wxPanel* pnlScanStatus;
    wxStaticText* lblScanStatus;
    wxStaticText* lblImagesScanned;
    wxTextCtrl* mtxtImagesScanned;
    wxStaticText* lblPaperDetected;
    wxTextCtrl* mtxtPaperDetected;
    wxStaticText* lblImagesStored;
    wxTextCtrl* mtxtImagesStored;
    wxStaticText* lblLastError;   // placed on the Connection page
    wxTextCtrl* mtxtLastError;    // placed on the Connection page
    wxStaticText* lblMemoryAvailable;
    wxTextCtrl* mtxtMemoryAvailable;
    wxBitmapButton* bpGetStatus;

    // Profile page.
    wxPanel* pnlProfile;
    wxPanel* pnlProfileInner;
    wxStaticText* lblProfile;
    wxChoice* pdProfile;
    wxStaticText* lblColor;
    wxChoice* pdColor;
    wxStaticText* lblDPI;
    wxChoice* pdDPI;
    wxStaticText* lblSide;
    wxChoice* pdSide;
    wxStaticText* lblBlankPage;
    wxChoice* pdBlankPage;
    wxStaticText* lblOutputFormat;
    wxChoice* pdOutputFormat;
    wxStaticText* lblAutoBright;
    wxChoice* pdAutoBright;
    wxStaticText* lblBinMode;
    wxChoice* pdBinMode;
    wxStaticText* lblContrast;
    wxSlider* slContrast;
    wxStaticText* lblBS;
    wxChoice* pdBS;
    wxStaticText* lblBSAgg;
    wxSlider* slBSAgg;
    wxStaticText* lblFB;
    wxChoice* pdFB;
    wxStaticText* lblFBAgg;
    wxSlider* slFBAgg;
    wxStaticText* lblCDO;
    wxChoice* pdCDO;
    wxStaticText* lblCDOAgg;
    wxSlider* slCDOAgg;
    wxStaticText* lblBalMode;
    wxChoice* pdBalMode;
    wxStaticText* lblBalAgg;
    wxSlider* slBalAgg;
    wxStaticText* lblBalRed;
    wxSlider* slBalRed;
    wxStaticText* lblBalBlue;
    wxSlider* slBalBlue;
    wxStaticText* lblBalGreen;
    wxSlider* slBalGreen;
    wxBitmapButton* bpApply;
    wxBitmapButton* bpProfileOK;

    // Output Option page.
    wxPanel* pnlOutput;
    wxPanel* pnlOutputInner;
    wxListBox* LBFormat;
    wxStaticText* lblPrefix;
    wxTextCtrl* mtxtPrefix;
    wxStaticText* lblSeqNo;
    // A single-line text control, so its keystrokes arrive as wxKeyEvent and can be filtered
    // before the text changes.
    wxTextCtrl* mtxtsqno;
    wxStaticText* lblSeqMin;
    wxStaticText* lblFormat;
    wxTextCtrl* mtxtFormat;
    wxBitmapButton* bpDeleteFormat;
    wxBitmapButton* bpDelAllFormat;
    wxStaticText* lblOutputDir;
    // The picker returns the chosen directory through GetPath(). The directory may not exist if
    // the user typed the path in the picker's text field.
    wxDirPickerCtrl* dpOutputDir;
    wxBitmapButton* bpOutputOK;
    wxBitmapButton* bpOutputCancel;

    // Log page.
    wxPanel* pnlLog;
    wxBitmapButton* bpGetLog;
    wxTextCtrl* mtxtLogFile;
    wxStyledTextCtrl* stcLog;

    // Scanner-settings panel.
    wxPanel* pnlSetting;
    wxPanel* pnlSettingInner;
    wxStaticText* lblScannerSetting;
    // The grid's cell values are strings. A handler that needs numbers from it has to parse them.
    wxGrid* gridSetting;

    // Timers, held by value.
    wxTimer tmrScanStatus;
    // As a member, the timer is destroyed with the frame, and wxTimer's destructor stops a running
    // timer. No tick is therefore delivered to a frame that is gone.
    wxTimer tmrSession;

    // Handler slots, in slot order. Each default only skips its event.
    virtual void OnActivate(wxActivateEvent& event) { event.Skip(); }
    virtual void OnActivateApp(wxActivateEvent& event) { event.Skip(); }
    // Skipping lets the default close handling destroy the frame. An override that refuses to
    // close calls Veto() when CanVeto() is true, rather than skipping.
    virtual void OnClose(wxCloseEvent& event) { event.Skip(); }
    virtual void OnMyScanClick(wxCommandEvent& event) { event.Skip(); }
    virtual void OnMyConnectionClick(wxCommandEvent& event) { event.Skip(); }
    virtual void OnMyProfileClick(wxCommandEvent& event) { event.Skip(); }
    virtual void OnMyOutputClick(wxCommandEvent& event) { event.Skip(); }
    virtual void OnMyLangClick(wxCommandEvent& event) { event.Skip(); }
    virtual void OnMyAboutClick(wxCommandEvent& event) { event.Skip(); }
    // Runs after the switch, when GetSelection() already reports the new page and
    // GetOldSelection() the previous one.
    virtual void OnNBPageChanged(wxBookCtrlEvent& event) { event.Skip(); }
    // Runs before the notebook switches pages. An override can call Veto() to stay on the current
    // page, while skipping lets the switch and then OnNBPageChanged go ahead.
    virtual void OnNBPageChanging(wxBookCtrlEvent& event) { event.Skip(); }
    virtual void On_SIPAdd_Enter(wxCommandEvent& event) { event.Skip(); }
    virtual void On_StartSession_Click(wxCommandEvent& event) { event.Skip(); }
    virtual void On_StartScan_Click(wxCommandEvent& event) { event.Skip(); }
    virtual void On_Get1Image_Click(wxCommandEvent& event) { event.Skip(); }
    virtual void On_GetAllImage_Click(wxCommandEvent& event) { event.Skip(); }
    virtual void On_Delete1Image_Click(wxCommandEvent& event) { event.Skip(); }
    virtual void On_DeleteallImage_Click(wxCommandEvent& event) { event.Skip(); }
    virtual void On_StopScan_Click(wxCommandEvent& event) { event.Skip(); }
    virtual void On_EndSession_Click(wxCommandEvent& event) { event.Skip(); }
    // A wxChoice selection event. GetSelection() on the event gives the chosen index, which is -1
    // when nothing is selected.
    virtual void On_ChLang_Change(wxCommandEvent& event) { event.Skip(); }
    virtual void On_SettingOK_Click(wxCommandEvent& event) { event.Skip(); }
    virtual void On_SettingCancel_Click(wxCommandEvent& event) { event.Skip(); }
    virtual void On_CIpAdd_Enter(wxCommandEvent& event) { event.Skip(); }
    virtual void On_Connect_Click(wxCommandEvent& event) { event.Skip(); }
    virtual void On_GetStatus_Click(wxCommandEvent& event) { event.Skip(); }
    virtual void On_pdProfile_Change(wxCommandEvent& event) { event.Skip(); }
    virtual void On__pdColor_Change(wxCommandEvent& event) { event.Skip(); }
    virtual void On_pdDPI_Change(wxCommandEvent& event) { event.Skip(); }
    virtual void On_pdSide_Change(wxCommandEvent& event) { event.Skip(); }
    virtual void On__pdBlankPage_Change(wxCommandEvent& event) { event.Skip(); }
    virtual void On_pdOutputFormat_Change(wxCommandEvent& event) { event.Skip(); }
    virtual void On_pdAutoBright_Change(wxCommandEvent& event) { event.Skip(); }
    virtual void On_pdBinMode_Change(wxCommandEvent& event) { event.Skip(); }
    virtual void On_pdBS_Change(wxCommandEvent& event) { event.Skip(); }
    virtual void On_pdFB_Change(wxCommandEvent& event) { event.Skip(); }
    virtual void On_pdCDO_Change(wxCommandEvent& event) { event.Skip(); }
    virtual void On__pdBalMode_Change(wxCommandEvent& event) { event.Skip(); }
    virtual void On_Apply_Click(wxCommandEvent& event) { event.Skip(); }
    virtual void On_ProfileOK_Click(wxCommandEvent& event) { event.Skip(); }
    // A list box selection event. GetSelection() gives the chosen row, and an override that
    // deletes rows should expect it to be -1 once the list is empty.
    virtual void On_LBitemSelected(wxCommandEvent& event) { event.Skip(); }
    // Skipping passes the key on to the control, so the character is inserted. An override that
    // returns without skipping swallows the key, which is how input can be limited, for example to
    // digits.
    virtual void On_mtxtsqno_char(wxKeyEvent& event) { event.Skip(); }
    virtual void On_DeleteFormatClick(wxCommandEvent& event) { event.Skip(); }
    virtual void On_DelAllFormatClick(wxCommandEvent& event) { event.Skip(); }
    virtual void On_OutputOK_Click(wxCommandEvent& event) { event.Skip(); }
    virtual void On_OutputCancel_Click(wxCommandEvent& event) { event.Skip(); }
    virtual void On_bpGetLog_Clicked(wxCommandEvent& event) { event.Skip(); }
    // Both timer slots take wxTimerEvent. GetId() on the event gives 100 or 200, showing which
    // timer ticked, and each override runs on the GUI thread between other events.
    virtual void OnTimer2Start(wxTimerEvent& event) { event.Skip(); }
    virtual void OnTimerStart(wxTimerEvent& event) { event.Skip(); }

    // One-time idle handlers that place the splitters' sashes.
    void m_splitter4OnIdle(wxIdleEvent& event);
    void m_splitter2OnIdle(wxIdleEvent& event);

private:
    void buildMenu();
    void buildScanPage();
    void buildConnectionPage();
    void buildProfilePage();
    void buildOutputPage();
    void buildLogPage();
    void buildSettingPanel();
    void bindHandlers();
    // The handler object of a row: none of its own for the frame's events.
    wxEvtHandler* sinkOf(const Binding& row);

    // Rows are kept in the order they were connected, and the destructor walks the same array. A
    // row changed after connection would no longer match what was bound, and its disconnect would
    // find nothing to remove.
    Binding m_bindings[kBindingCount];
};
