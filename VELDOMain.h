// The main frame: the one object every workflow operation runs on. Its
// members are implemented beside the subsystem that owns them (ui/,
// scanner/, settings/); window-free logic lives in plain functions there.
#pragma once

#include "scanner/Records.h"
#include "scanner/Request.h"
#include "scanner/TickPacing.h"
#include "ui/forms/GUIFrame.h"

#include <wx/bitmap.h>

#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

class VELDOFrame : public GUIFrame {
public:
    explicit VELDOFrame(wxWindow* parent);  // ui/MainFrame.cpp
    ~VELDOFrame() override;                 // ui/MainFrame.cpp

    // The frame's own operations, in declaration (virtual-table) order; that
    // order is fixed, so each names the file that defines it instead of
    // standing in a group of that file.
    virtual void InitParameter();                                         // settings/LastSettingFrame.cpp
    virtual void Resetbtnimage();                                         // ui/MenuAndPages.cpp
    virtual bool GetScanStatus();                                         // scanner/ScanControl.cpp
    virtual void GetScannerStatus();                                      // scanner/Session.cpp
    virtual void Getoneimage(int& imageNumber, std::string& imageUrl);     // scanner/PageTransfer.cpp
    virtual void Getoneimageview(int& imageNumber, std::string& imageUrl); // scanner/PageViewer.cpp
    virtual bool checklocation();                                         // scanner/FileNamesFrame.cpp
    virtual void buildfilename(int& sequence);                            // scanner/FileNamesFrame.cpp
    virtual void GetConfig();                                             // scanner/ConfigurationRecordFrame.cpp
    virtual bool Deloneimage(int& imageNumber, std::string& imageUrl);     // scanner/PageDeletion.cpp
    virtual void OFCheck(bool showRefusal);                               // ui/ProfileRules.cpp
    virtual void FBCheck(bool showRefusal);                               // ui/ProfileRules.cpp
    virtual void BSCheck(bool showRefusal);                               // ui/ProfileRules.cpp
    virtual void CDOCheck(bool showRefusal);                              // ui/ProfileRules.cpp
    virtual void CBMCheck(bool showRefusal);                              // ui/ProfileRules.cpp
    virtual void createfileformat();                                      // scanner/FileNamesFrame.cpp
    virtual bool checkitemexists(std::string& token);                     // scanner/FileNamesFrame.cpp
    virtual bool CheckFilenameFormat();                                   // scanner/FileNamesFrame.cpp
    virtual void displayhttpcode(long status);                            // scanner/ReportBoxes.cpp
    virtual bool checkseqno();                                            // scanner/FileNamesFrame.cpp
    virtual bool SaveLastSetting();                                       // settings/LastSettingFrame.cpp
    virtual void HideShowControl();                                       // ui/ProfileRules.cpp
    virtual void EndSession();                                            // scanner/Session.cpp
    virtual void ApplyConfig(bool showConfirmation);                      // scanner/ConfigurationRecordFrame.cpp
    virtual void InitSetting();                                           // settings/LastSettingFrame.cpp
    virtual void GetSession();                                            // scanner/Session.cpp
    virtual void InitLang();                                              // settings/LangTextFrame.cpp
    virtual void StopScan();                                              // scanner/ScanControl.cpp
    // Only for the frame's fixed list of operations: nothing calls it; the
    // settings files are read with noNegative (settings/LastSetting.h).
    virtual int NoZero(int value);                                        // settings/LastSettingFrame.cpp
    virtual wxString LangConfigConvert(std::string value);                // scanner/ConfigurationRecordFrame.cpp
    virtual char* fetchHostname();                                        // scanner/HostNamesFrame.cpp
    virtual char* fetchUsername();                                        // scanner/HostNamesFrame.cpp
    virtual void mergepdf();                                              // scanner/PdfMerge.cpp
    virtual void freePDFmem();                                            // scanner/PdfMerge.cpp
    virtual void DeleteallImage();                                        // scanner/PageDeletion.cpp
    virtual void SaveJSON();                                              // settings/ProfileFileFrame.cpp
    // Only for the frame's fixed list of operations: only the tests call it;
    // the boxes take the 405 text from httpStatusText (scanner/ReportTexts.h).
    virtual wxString return405msg(std::string body);                      // scanner/ReportBoxes.cpp

    // Below, every other member under the file that defines it. The
    // handlers override the form's (in the form's order within a file), so
    // where they are declared does not change the virtual table.
    // OnActivate and OnActivateApp keep the form's default.

    // ---- ui/MainFrame.cpp: construction and closing ----
protected:
    void OnClose(wxCloseEvent& event) override;
    void OnNBPageChanging(wxBookCtrlEvent& event) override;
    void On_SettingCancel_Click(wxCommandEvent& event) override;
    void On__pdColor_Change(wxCommandEvent& event) override;
    void On_pdDPI_Change(wxCommandEvent& event) override;
    void On_pdSide_Change(wxCommandEvent& event) override;
    void On__pdBlankPage_Change(wxCommandEvent& event) override;
    void On_pdAutoBright_Change(wxCommandEvent& event) override;
    void On_pdBinMode_Change(wxCommandEvent& event) override;
    void On_ProfileOK_Click(wxCommandEvent& event) override;
    void On_OutputCancel_Click(wxCommandEvent& event) override;
private:
    // The window is closing: a further close request changes nothing.
    bool m_closing = false;

    // ---- ui/MenuAndPages.cpp: the left menu and page switching ----
protected:
    void OnMyScanClick(wxCommandEvent& event) override;
    void OnMyConnectionClick(wxCommandEvent& event) override;
    void OnMyProfileClick(wxCommandEvent& event) override;
    void OnMyOutputClick(wxCommandEvent& event) override;
    void OnMyLangClick(wxCommandEvent& event) override;
    void OnNBPageChanged(wxBookCtrlEvent& event) override;

    // ---- ui/AboutAndAddress.cpp: the About window and the address fields ----
protected:
    void OnMyAboutClick(wxCommandEvent& event) override;
    void On_SIPAdd_Enter(wxCommandEvent& event) override;
    void On_CIpAdd_Enter(wxCommandEvent& event) override;

    // ---- ui/ProfileRules.cpp: the Profile page's rules ----
protected:
    void On_pdOutputFormat_Change(wxCommandEvent& event) override;
    void On_pdBS_Change(wxCommandEvent& event) override;
    void On_pdFB_Change(wxCommandEvent& event) override;
    void On_pdCDO_Change(wxCommandEvent& event) override;
    void On__pdBalMode_Change(wxCommandEvent& event) override;

    // ---- scanner/ReportBoxes.cpp: the failure boxes ----
private:
    // True for an answer with status 200. Otherwise reports it: the
    // library's text under `transportCaption` for a transport failure, the
    // status's own text for any other status.
    bool answered200(const scanner::Response& response, const wxString& transportCaption);

    // ---- scanner/Session.cpp: the scanner's status and the session ----
protected:
    void On_StartSession_Click(wxCommandEvent& event) override;
    void On_EndSession_Click(wxCommandEvent& event) override;
    void On_Connect_Click(wxCommandEvent& event) override;
    void OnTimerStart(wxTimerEvent& event) override;
private:
    // Empties the status and session fields and shows the offline picture.
    void resetOffline();
    // GetScannerStatus: true when the scanner's answer was shown.
    bool readScannerStatus();
    // A tick of either timer is in progress, its request or its box, and
    // the scan-status timer's waits (scanner/TickPacing.h): boxes never pile
    // up, and a silent or slow scanner does not hold the window. Used here
    // and in scanner/ScanControl.cpp.
    bool m_ticking = false;
    TickPacer m_scanStatusPacer;

    // ---- scanner/ScanControl.cpp: the scan status, starting and stopping ----
protected:
    void On_StartScan_Click(wxCommandEvent& event) override;
    void On_StopScan_Click(wxCommandEvent& event) override;
    void On_GetStatus_Click(wxCommandEvent& event) override;
    void OnTimer2Start(wxTimerEvent& event) override;
private:
    // After a Start Scan that was given up: whether the scan status, watched
    // without any box for a while (RequestLimits::startWatchMs), shows a
    // scan running or more pages than `scannedBefore`.
    bool scanHasStarted(int scannedBefore);
    // The scan-status request with its failure boxes; nothing on failure.
    std::optional<SessionStatusRecord> readScanStatus();
    void showScanCounters(const SessionStatusRecord& record);
    void showScanDetails(const SessionStatusRecord& record);

    // ---- scanner/ConfigurationRecordFrame.cpp: the scanner's configuration ----
protected:
    void On_SettingOK_Click(wxCommandEvent& event) override;
    void On_Apply_Click(wxCommandEvent& event) override;

    // ---- scanner/FileNamesFrame.cpp: the file-name pattern and the Output Option page ----
protected:
    void On_LBitemSelected(wxCommandEvent& event) override;
    void On_mtxtsqno_char(wxKeyEvent& event) override;
    void On_DeleteFormatClick(wxCommandEvent& event) override;
    void On_DelAllFormatClick(wxCommandEvent& event) override;
    void On_OutputOK_Click(wxCommandEvent& event) override;
private:
    // The token list chooses a row on a click and on the keys that activate
    // a row (Enter, Space). What the list reports by itself chooses nothing:
    // the selection moved by the arrow keys, by a click being handled or by
    // taking the focus, and a double click's activation (each press chose
    // already). The flags mark those reports until the event loop next runs.
    // GTK reports the third press of a triple click twice, with one time
    // stamp; it chooses once.
    void watchFormatList();
    void onFormatListClick(wxMouseEvent& event);
    void onFormatListActivated(wxCommandEvent& event);
    void onFormatListKey(wxKeyEvent& event);
    void onFormatListFocus(wxFocusEvent& event);
    void formatListMovesItself(bool byClick);
    void chooseFormatRow(int row);
    bool m_formatListMoving = false;
    bool m_formatListClicked = false;
    long m_formatListPressTime = -1;

    // ---- scanner/ExistingTargets.cpp: a file already where one is to be stored ----
private:
    // What the operator chose for the file a new one is to be stored as.
    enum class Settled {
        Free,       // nothing was there
        Overwrite,  // "Yes": the file there makes way
    };
    // While a file exists at `path`, asks whether to overwrite it or give a
    // new name (`name` + "." + `extension` in the output folder; `name` and
    // `path` follow the new name). A rename dialog closed without a name
    // brings the question back: there is always a place for the file.
    Settled settleExistingTarget(std::string& path, std::string& name, const std::string& extension,
                                 bool showFullPath);
    // Puts the complete file `from` at `path` as settled, with `mode`; a
    // file that appeared there since is asked about in its turn. 0 when
    // stored, else an errno value.
    int placeSettled(const std::string& from, std::string& path, std::string& name, const std::string& extension,
                     bool showFullPath, Settled settled, mode_t mode);

    // ---- scanner/PageTransfer.cpp: fetching the pages into the output folder ----
protected:
    void On_GetAllImage_Click(wxCommandEvent& event) override;
private:
    // The end of a Get All Image run: what it staged is merged and freed.
    void mergeStagedPages();

    // ---- scanner/PdfMerge.cpp: joining the staged PDF pages ----
private:
    // The staged pages stored in the output folder one by one, each under
    // the name it would have had as a single page, the question included.
    // A page that cannot be stored stays staged.
    struct StoredPages {
        std::vector<std::string> left;  // the staged files that stay
        std::string firstTarget;        // the first that failed, and why
        int firstError = 0;
    };
    StoredPages storeStagedPages();
    // The staged pages stored one by one; a box names those that could not
    // be, which are left where they are and no longer staged.
    void storeStagedPagesOrNameThem();
    // Before the program ends: the pages still staged are stored like the
    // pages of a failed merge.
    void storeStagedPagesBeforeExit();

    // ---- scanner/PageViewer.cpp: viewing one page ----
protected:
    void On_Get1Image_Click(wxCommandEvent& event) override;

    // ---- scanner/PageDeletion.cpp: deleting pages on the scanner ----
protected:
    void On_Delete1Image_Click(wxCommandEvent& event) override;
    void On_DeleteallImage_Click(wxCommandEvent& event) override;

    // ---- scanner/ScannerLogFileFrame.cpp: fetching the scanner's log ----
protected:
    void On_bpGetLog_Clicked(wxCommandEvent& event) override;

    // ---- settings/LangTextFrame.cpp: the language switch ----
protected:
    void On_ChLang_Change(wxCommandEvent& event) override;
    // The left-menu pictures, loaded by the language switch and worn by the
    // menu buttons (ui/MenuAndPages.cpp).
    wxBitmap bmpScan;
    wxBitmap bmpScanPress;
    wxBitmap bmpConnection;
    wxBitmap bmpConnectionPress;
    wxBitmap bmpProfile;
    wxBitmap bmpProfilePress;
    wxBitmap bmpOutput;
    wxBitmap bmpOutputPress;
    wxBitmap bmpAbout;
    wxBitmap bmpAboutPress;
    wxBitmap bmpLog;
    wxBitmap bmpLogPress;

    // ---- settings/ProfileFileFrame.cpp: the eight scan profiles ----
protected:
    void On_pdProfile_Change(wxCommandEvent& event) override;
private:
    // The profiles load at start: the current profile into the profile
    // globals, the file rebuilt when it is missing or unreadable.
    void loadProfiles();
    // The Profile page's 19 values as they stand, and the page set from a
    // profile's values, through the control column of VELDO_PROFILE_FIELDS
    // (settings/ProfileFields.h).
    struct ProfileRecord profileFromControls();
    void showProfile(const struct ProfileRecord& profile);
};
