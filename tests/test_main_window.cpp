// The main window's form: its windows and their start states, the binding
// table and where its events land, the timers, the splitters, and closing.
// The form's own defaults are checked on a plain GUIFrame, because the main
// frame relabels and refills most windows from the current language.
#include "support/GuiTest.h"
#include "support/TestFrame.h"

#include "ui/forms/GUIFrame.h"

#include <wx/gbsizer.h>
#include <wx/weakref.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The flags give a caption with close, minimise and maximise boxes, but neither wxRESIZE_BORDER
// nor wxSYSTEM_MENU; the first test checks the same on the real main frame.
constexpr long kMainStyle = wxCAPTION | wxTAB_TRAVERSAL | wxCLOSE_BOX | wxMINIMIZE_BOX | wxMAXIMIZE_BOX;

// The form as the main frame builds it, with its members reachable and every
// handler slot recording that it ran (then skipping, as the form's own do;
// the close handler records only, so that the form stays).
#define FORM_MEMBERS(X)                                                                                        \
    X(m_splitter4) X(pnlMenu) X(bpMyScan) X(bpMyConnection) X(bpMyProfile) X(bpMyOutput) X(bpMyLog)          \
    X(bpMyAbout) X(m_splitter2) X(pnlNotebook) X(NBMain) X(pnlScan) X(pnlScanTop) X(lblSIPAdd) X(SIPAdd)    \
    X(bpStartSession) X(mtxtSSessionId) X(bpStartScan) X(bpGet1Image) X(spGet1Image) X(bpGetAllImage)       \
    X(bpDelete1Image) X(spDelete1Image) X(bpDeleteallImage) X(bpStopScan) X(bpEndSession)                   \
    X(bmpScannerStatus) X(mtxtSImagesScanned) X(chkMergePDF) X(ChAutoStart) X(slMaxDocLength) X(ChLang)     \
    X(bpSettingOK) X(pnlConnection) X(lblConnection) X(CIpAdd) X(mtxtStatus) X(bpConnect) X(mtxtConfigEcho) \
    X(mtxtScannerName) X(mtxtCSessionId) X(pnlScanStatus) X(lblScanStatus) X(mtxtPaperDetected)            \
    X(mtxtLastError) X(bpGetStatus) X(pnlProfile) X(pnlProfileInner) X(pdProfile) X(pdColor) X(pdDPI)       \
    X(pdSide) X(pdBlankPage) X(pdOutputFormat) X(pdAutoBright) X(pdBinMode) X(lblContrast) X(slContrast)    \
    X(pdBS) X(lblBSAgg) X(slBSAgg) X(pdFB) X(lblFBAgg) X(slFBAgg) X(pdCDO) X(lblCDOAgg) X(slCDOAgg)         \
    X(lblBalMode) X(pdBalMode) X(lblBalAgg) X(slBalAgg) X(lblBalRed) X(slBalRed) X(lblBalBlue) X(slBalBlue) \
    X(lblBalGreen) X(slBalGreen) X(bpApply) X(bpProfileOK) X(pnlOutput) X(pnlOutputInner) X(LBFormat)       \
    X(mtxtPrefix) X(lblSeqNo) X(mtxtsqno) X(mtxtFormat) X(bpDeleteFormat) X(bpDelAllFormat) X(dpOutputDir)  \
    X(bpOutputOK) X(bpOutputCancel) X(pnlLog) X(bpGetLog) X(mtxtLogFile) X(stcLog) X(pnlSetting)            \
    X(lblScannerSetting) X(gridSetting) X(tmrScanStatus) X(tmrSession) X(lblSSessionId) X(lblScannerStatus)        \
    X(lblSImagesScanned) X(lblAutoStart) X(lblMaxDocLength) X(lblLanguage) X(lblImagesScanned)              \
    X(mtxtImagesScanned) X(lblPaperDetected) X(lblImagesStored) X(mtxtImagesStored) X(lblMemoryAvailable)   \
    X(mtxtMemoryAvailable) X(lblStatus) X(lblCIpAdd) X(lblScannerName) X(lblCSessionId) X(lblLastError)      \
    X(lblProfile) X(lblColor) X(lblDPI) X(lblSide) X(lblBlankPage) X(lblOutputFormat) X(lblAutoBright)       \
    X(lblBinMode) X(lblBS) X(lblFB) X(lblCDO) X(lblPrefix) X(lblSeqMin) X(lblFormat) X(lblOutputDir)

// Every handler slot but OnClose, with its event class.
#define FORM_HANDLERS(X)                                                                                       \
    X(OnActivate, wxActivateEvent) X(OnActivateApp, wxActivateEvent) X(OnMyScanClick, wxCommandEvent)        \
    X(OnMyConnectionClick, wxCommandEvent) X(OnMyProfileClick, wxCommandEvent)                               \
    X(OnMyOutputClick, wxCommandEvent) X(OnMyLangClick, wxCommandEvent) X(OnMyAboutClick, wxCommandEvent)    \
    X(OnNBPageChanged, wxBookCtrlEvent) X(OnNBPageChanging, wxBookCtrlEvent)                                 \
    X(On_SIPAdd_Enter, wxCommandEvent) X(On_StartSession_Click, wxCommandEvent)                              \
    X(On_StartScan_Click, wxCommandEvent) X(On_Get1Image_Click, wxCommandEvent)                              \
    X(On_GetAllImage_Click, wxCommandEvent) X(On_Delete1Image_Click, wxCommandEvent)                         \
    X(On_DeleteallImage_Click, wxCommandEvent) X(On_StopScan_Click, wxCommandEvent)                          \
    X(On_EndSession_Click, wxCommandEvent) X(On_ChLang_Change, wxCommandEvent)                               \
    X(On_SettingOK_Click, wxCommandEvent) X(On_SettingCancel_Click, wxCommandEvent)                          \
    X(On_CIpAdd_Enter, wxCommandEvent) X(On_Connect_Click, wxCommandEvent)                                   \
    X(On_GetStatus_Click, wxCommandEvent) X(On_pdProfile_Change, wxCommandEvent)                             \
    X(On__pdColor_Change, wxCommandEvent) X(On_pdDPI_Change, wxCommandEvent)                                 \
    X(On_pdSide_Change, wxCommandEvent) X(On__pdBlankPage_Change, wxCommandEvent)                            \
    X(On_pdOutputFormat_Change, wxCommandEvent) X(On_pdAutoBright_Change, wxCommandEvent)                    \
    X(On_pdBinMode_Change, wxCommandEvent) X(On_pdBS_Change, wxCommandEvent)                                 \
    X(On_pdFB_Change, wxCommandEvent) X(On_pdCDO_Change, wxCommandEvent)                                     \
    X(On__pdBalMode_Change, wxCommandEvent) X(On_Apply_Click, wxCommandEvent)                                \
    X(On_ProfileOK_Click, wxCommandEvent) X(On_LBitemSelected, wxCommandEvent)                               \
    X(On_mtxtsqno_char, wxKeyEvent) X(On_DeleteFormatClick, wxCommandEvent)                                  \
    X(On_DelAllFormatClick, wxCommandEvent) X(On_OutputOK_Click, wxCommandEvent)                             \
    X(On_OutputCancel_Click, wxCommandEvent) X(On_bpGetLog_Clicked, wxCommandEvent)                          \
    X(OnTimer2Start, wxTimerEvent) X(OnTimerStart, wxTimerEvent)

// GUIFrame built with the main frame's title, size and style, its protected windows made public,
// and every handler slot overridden to record its own name in calls. The tests can then tell which
// slot an event reached.
class Form : public GUIFrame {
public:
    Form() : GUIFrame(nullptr, wxID_ANY, "MT Driverless Scanner", wxDefaultPosition, wxSize(1580, 1050), kMainStyle) {}

// Each using-declaration makes one protected GUIFrame member public in Form. A name in
// FORM_MEMBERS that GUIFrame lacks stops the build.
#define EXPOSE(member) using GUIFrame::member;
    FORM_MEMBERS(EXPOSE)
#undef EXPOSE

    std::vector<std::string> calls;

protected:
    // Skip lets the event go on to further handling, so default behaviour still happens after the
    // record, such as the notebook actually changing page.
    void record(const char* name, wxEvent& event) {
        calls.push_back(name);
        event.Skip();
    }
// override makes the build fail if GUIFrame has no virtual slot of that name taking that event
// type, so FORM_HANDLERS and the form's slots cannot drift apart.
#define RECORD(handler, Event) \
    void handler(Event& e) override { record(#handler, e); }
    FORM_HANDLERS(RECORD)
#undef RECORD
    void OnClose(wxCloseEvent&) override { calls.push_back("OnClose"); }
};

// The form is created without a parent and shown, so shown flags, layout and idle-time steps are
// as at start. The test does not delete it.
Form* showForm() {
    auto* form = new Form;
    form->Show();
    return form;
}

std::string utf8(const wxString& text) { return std::string(text.utf8_str()); }

// Items are joined with '|' and no leading separator; an empty list gives an empty string.
std::string join(const wxArrayString& items) {
    std::string out;
    for (const wxString& item : items) out += (out.empty() ? "" : "|") + utf8(item);
    return out;
}

// What a window shows at start, in one line, by kind: a label's text, a
// field's value, a choice's selection and items, a slider's value and range.
std::string describe(wxWindow* w) {
    if (auto* c = dynamic_cast<wxChoice*>(w))
        return "choice " + std::to_string(c->GetSelection()) + ": " + join(c->GetStrings());
    if (auto* l = dynamic_cast<wxListBox*>(w))
        return "list " + std::to_string(l->GetSelection()) + ": " + join(l->GetStrings());
    if (auto* s = dynamic_cast<wxSlider*>(w))
        return "slider " + std::to_string(s->GetValue()) + " in " + std::to_string(s->GetMin()) + ".." +
               std::to_string(s->GetMax());
    // Value, range and step are cast to int, so a fraction never shows. "spin 1 in 1..50 step 1
    // digits 0" describes a whole-number counter from 1 to 50.
    if (auto* s = dynamic_cast<wxSpinCtrlDouble*>(w))
        return "spin " + std::to_string(int(s->GetValue())) + " in " + std::to_string(int(s->GetMin())) + ".." +
               std::to_string(int(s->GetMax())) + " step " + std::to_string(int(s->GetIncrement())) + " digits " +
               std::to_string(s->GetDigits());
    if (auto* c = dynamic_cast<wxCheckBox*>(w)) return std::string("check ") + (c->GetValue() ? "on" : "off");
    if (auto* s = dynamic_cast<wxStyledTextCtrl*>(w))
        return "log \"" + utf8(s->GetText()) + "\"" + (s->GetReadOnly() ? " read-only" : "");
    if (auto* t = dynamic_cast<wxTextCtrl*>(w)) return "text \"" + utf8(t->GetValue()) + "\"";
    if (auto* p = dynamic_cast<wxDirPickerCtrl*>(w)) return "folder \"" + utf8(p->GetPath()) + "\"";
    // A picture button whose bitmap is not OK adds " without picture", so every row expecting
    // plain "picture button" also checks that its picture loaded.
    if (auto* b = dynamic_cast<wxBitmapButton*>(w))
        return std::string("picture button") + (b->GetBitmap().IsOk() ? "" : " without picture");
    if (auto* l = dynamic_cast<wxStaticText*>(w)) return "label \"" + utf8(l->GetLabel()) + "\"";
    // Any other kind shows its wxWidgets class name, so a control of an unexpected kind fails with
    // a readable description.
    return std::string("other ") + utf8(w->GetClassInfo()->GetClassName());
}

class MainWindowTest : public GuiTest {};

// The real main frame, built through TestFrame, must match what the form tests assume: a fixed
// 1580x1050 size, no border to drag and no system menu.
TEST_F(MainWindowTest, MainFrameHasFixedSizeTitleBarWithoutResizeBorder) {
    TestFrame* frame = TestFrame::create();
    EXPECT_EQ(utf8(frame->GetTitle()), "MT Driverless Scanner");
    EXPECT_EQ(frame->GetSize(), wxSize(1580, 1050));
    for (long flag : {wxCAPTION, wxCLOSE_BOX, wxMINIMIZE_BOX, wxMAXIMIZE_BOX}) EXPECT_TRUE(frame->HasFlag(flag)) << flag;
    EXPECT_FALSE(frame->HasFlag(wxRESIZE_BORDER));
    EXPECT_FALSE(frame->HasFlag(wxSYSTEM_MENU));
}

TEST_F(MainWindowTest, NotebookHoldsTheFivePagesWithScanSelected) {
    Form* form = showForm();
    const std::vector<std::pair<wxWindow*, std::string>> pages = {{form->pnlScan, "Scan"},
                                                                  {form->pnlConnection, "Connection"},
                                                                  {form->pnlProfile, "Profile"},
                                                                  {form->pnlOutput, "Output Option"},
                                                                  {form->pnlLog, "Log"}};
    // Each page is matched by window and by tab text at its index, so a reordered page fails at
    // its position.
    ASSERT_EQ(form->NBMain->GetPageCount(), pages.size());
    for (size_t i = 0; i < pages.size(); ++i) {
        EXPECT_EQ(form->NBMain->GetPage(i), pages[i].first) << i;
        EXPECT_EQ(utf8(form->NBMain->GetPageText(i)), pages[i].second) << i;
    }
    EXPECT_EQ(form->NBMain->GetSelection(), 0);
}

TEST_F(MainWindowTest, ControlsStartWithTheirDefaults) {
    Form* f = showForm();
    struct Row {
        const char* name;
        wxWindow* window;
        std::string shows;
        bool enabled;
        bool shown;
        long style;  // flags the window must carry
    };
    // The Contrast label's text is "Contrast" followed by 26 spaces, 34 characters in all, and it
    // is compared exactly.
    const std::string contrast = "Contrast" + std::string(26, ' ');
    const Row rows[] = {
        // Scan page: only the address, Start Session, the number fields, the
        // merge box, the two choices and the slider are usable.
        {"SIPAdd", f->SIPAdd, "text \"\"", true, true, wxTE_PROCESS_ENTER | wxTE_PROCESS_TAB},
        {"bpStartSession", f->bpStartSession, "picture button", true, true, wxBORDER_NONE},
        {"mtxtSSessionId", f->mtxtSSessionId, "text \"\"", false, true, wxTE_PROCESS_ENTER},
        {"bpStartScan", f->bpStartScan, "picture button", false, true, 0},
        {"bpStopScan", f->bpStopScan, "picture button", false, true, 0},
        {"bpGet1Image", f->bpGet1Image, "picture button", false, true, 0},
        {"spGet1Image", f->spGet1Image, "spin 1 in 1..50 step 1 digits 0", true, true, wxSP_ARROW_KEYS},
        {"bpGetAllImage", f->bpGetAllImage, "picture button", false, true, 0},
        {"spDelete1Image", f->spDelete1Image, "spin 1 in 1..50 step 1 digits 0", true, true, wxSP_ARROW_KEYS},
        {"bpDeleteallImage", f->bpDeleteallImage, "picture button", false, true, 0},
        {"bpEndSession", f->bpEndSession, "picture button", false, true, 0},
        {"mtxtSImagesScanned", f->mtxtSImagesScanned, "text \"\"", false, true, 0},
        {"chkMergePDF", f->chkMergePDF, "check on", true, true, 0},
        {"ChAutoStart", f->ChAutoStart, "choice 0: No|Yes", true, true, 0},
        {"slMaxDocLength", f->slMaxDocLength, "slider 140 in 25..400", true, true, wxSL_LABELS},
        {"ChLang", f->ChLang, "choice 0: English|繁體中文|简体中文", true, true, 0},
        {"bpSettingOK", f->bpSettingOK, "picture button", false, true, 0},
        {"mtxtPaperDetected", f->mtxtPaperDetected, "text \"\"", false, true, 0},
        {"mtxtStatus", f->mtxtStatus, "text \"\"", false, true, 0},
        {"bpGetStatus", f->bpGetStatus, "picture button", false, false, 0},
        // Connection page: the status button waits for a session.
        {"CIpAdd", f->CIpAdd, "text \"\"", true, true, wxTE_PROCESS_ENTER | wxTE_PROCESS_TAB},
        {"bpConnect", f->bpConnect, "picture button", false, true, 0},
        {"mtxtConfigEcho", f->mtxtConfigEcho, "text \"\"", true, false, 0},
        {"mtxtScannerName", f->mtxtScannerName, "text \"\"", false, true, 0},
        {"mtxtCSessionId", f->mtxtCSessionId, "text \"\"", false, true, wxTE_PROCESS_ENTER},
        {"mtxtLastError", f->mtxtLastError, "text \"\"", false, true, 0},
        // Profile page: the built-in profile a missing profiles file is
        // rebuilt from.
        {"pdProfile", f->pdProfile, "choice 0: 1|2|3|4|5|6|7|8", true, true, wxCB_SORT},
        {"pdColor", f->pdColor, "choice 3: Color|Gray|BW|Color_BW", true, true, 0},
        {"pdDPI", f->pdDPI, "choice 0: 300|200", true, true, 0},
        {"pdSide", f->pdSide, "choice 1: Duplex|Simplex", true, true, 0},
        {"pdBlankPage", f->pdBlankPage, "choice 0: No|Yes", true, true, 0},
        {"pdOutputFormat", f->pdOutputFormat, "choice 0: Images|Single Page Color PDF+BW", true, true, 0},
        {"pdAutoBright", f->pdAutoBright, "choice 0: None|Automatic", true, true, 0},
        {"pdBinMode", f->pdBinMode, "choice 0: iThresholding|None", true, true, 0},
        {"pdBS", f->pdBS, "choice 0: None|Automatic|Automatic - Advanced", true, true, 0},
        {"pdFB", f->pdFB, "choice 0: None|Automatic|Automatic - Advanced", true, true, 0},
        {"pdCDO", f->pdCDO, "choice 0: None|Red|Green|Blue|Orange|OrangeAndRed|Predominant|Multiple", true, true, 0},
        {"pdBalMode", f->pdBalMode, "choice 0: None|Automatic|Automatic - Advanced|Manual", true, true, 0},
        {"lblContrast", f->lblContrast, "label \"" + contrast + "\"", true, true, 0},
        {"slContrast", f->slContrast, "slider 0 in -50..50", true, true, wxSL_LABELS},
        {"slBSAgg", f->slBSAgg, "slider 0 in -10..10", true, true, 0},
        {"lblFBAgg", f->lblFBAgg, "label \"Foreground Aggressivenes\"", true, true, 0},
        {"slFBAgg", f->slFBAgg, "slider 0 in -10..10", true, true, 0},
        {"slCDOAgg", f->slCDOAgg, "slider 0 in -10..10", true, true, 0},
        {"lblBalAgg", f->lblBalAgg, "label \"Color Balance Agressiveness\"", true, true, 0},
        {"slBalAgg", f->slBalAgg, "slider 0 in -2..2", true, true, 0},
        {"slBalRed", f->slBalRed, "slider 0 in -50..50", true, true, 0},
        {"slBalBlue", f->slBalBlue, "slider 0 in -50..50", true, true, 0},
        {"slBalGreen", f->slBalGreen, "slider 0 in -50..50", true, true, 0},
        {"bpApply", f->bpApply, "picture button", false, true, 0},
        {"bpProfileOK", f->bpProfileOK, "picture button", false, false, 0},
        // Output Option page.
        {"LBFormat", f->LBFormat,
         "list -1: Filename Prefix|Host Name|Uesr Name|Sequence Number|YYYY|MM|DD|hh|mm|ss|ms|_", true, true, 0},
        {"mtxtPrefix", f->mtxtPrefix, "text \"Image\"", true, true, 0},
        {"lblSeqNo", f->lblSeqNo, "label \"Sequence Number \"", true, true, 0},
        {"mtxtsqno", f->mtxtsqno, "text \"\"", true, true, 0},
        {"mtxtFormat", f->mtxtFormat, "text \"\"", false, true, 0},
        {"bpDeleteFormat", f->bpDeleteFormat, "picture button", true, true, 0},
        {"bpDelAllFormat", f->bpDelAllFormat, "picture button", true, true, 0},
        {"dpOutputDir", f->dpOutputDir, "folder \"\"", true, true, wxDIRP_DIR_MUST_EXIST | wxDIRP_SMALL},
        {"bpOutputOK", f->bpOutputOK, "picture button", true, true, 0},
        {"bpOutputCancel", f->bpOutputCancel, "picture button", true, true, 0},
        // Log page: the view can be typed into.
        {"bpGetLog", f->bpGetLog, "picture button", false, true, 0},
        {"mtxtLogFile", f->mtxtLogFile, "text \"\"", true, true, 0},
        {"stcLog", f->stcLog, "log \"\"", true, true, 0},
        // Left menu.
        {"bpMyScan", f->bpMyScan, "picture button", true, true, wxBORDER_NONE},
        {"bpMyAbout", f->bpMyAbout, "picture button", true, true, wxBORDER_NONE},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A missing window stops the whole test, since describe would dereference it.
        ASSERT_NE(row.window, nullptr);
        EXPECT_EQ(describe(row.window), row.shows);
        // IsThisEnabled and IsShown read the window's own flags, not its parents'. A control on a
        // page that is not selected still counts as shown and enabled if its own flags say so.
        EXPECT_EQ(row.window->IsThisEnabled(), row.enabled);
        EXPECT_EQ(row.window->IsShown(), row.shown);
        // Masking keeps only the listed flags: the window may carry others, and a row with 0 asks
        // for none.
        EXPECT_EQ(row.window->GetWindowStyleFlag() & row.style, row.style);
    }
    // The arrow buttons keep their border; the other picture buttons have none.
    EXPECT_FALSE(f->bpDeleteFormat->HasFlag(wxBORDER_NONE));
    // The status picture has no row in the table, so its loaded bitmap is checked here.
    EXPECT_TRUE(f->bmpScannerStatus->GetBitmap().IsOk());
}

// The menu buttons carry pressed and focus pictures; Scan, the page shown at
// start, shows its highlighted picture as its normal one.
TEST_F(MainWindowTest, MenuButtonsStartWithScanHighlighted) {
    Form* f = showForm();
    // Raw RGB bytes, three per pixel, alpha left out. Two pictures compare equal only when every
    // pixel's colour matches.
    auto pixels = [](const wxBitmap& bitmap) {
        const wxImage image = bitmap.ConvertToImage();
        return std::string(reinterpret_cast<const char*>(image.GetData()), image.GetWidth() * image.GetHeight() * 3);
    };
    for (wxBitmapButton* b : {f->bpMyScan, f->bpMyConnection, f->bpMyProfile, f->bpMyOutput, f->bpMyLog, f->bpMyAbout}) {
        ASSERT_TRUE(b->GetBitmap().IsOk());
        EXPECT_TRUE(b->GetBitmapPressed().IsOk());
        EXPECT_TRUE(b->GetBitmapFocus().IsOk());
        // No hover picture is set on any of the six menu buttons.
        EXPECT_FALSE(b->GetBitmapCurrent().IsOk());
    }
    // Scan's normal picture equals its pressed one while Connection's pictures differ, so only the
    // page shown at start starts highlighted.
    EXPECT_EQ(pixels(f->bpMyScan->GetBitmap()), pixels(f->bpMyScan->GetBitmapPressed()));
    EXPECT_NE(pixels(f->bpMyConnection->GetBitmap()), pixels(f->bpMyConnection->GetBitmapPressed()));

    // About sits at the foot of the menu, the others at its top in order.
    f->SetSize(wxSize(1580, 1050));
    f->pnlMenu->Layout();
    // Starting at -1 lets the first button sit at y 0; each later one must lie strictly lower than
    // the one before.
    int y = -1;
    for (wxBitmapButton* b : {f->bpMyScan, f->bpMyConnection, f->bpMyProfile, f->bpMyOutput, f->bpMyLog}) {
        EXPECT_GT(b->GetPosition().y, y);
        y = b->GetPosition().y;
    }
    // Lying below half the menu panel's client height counts as sitting at its foot.
    EXPECT_GT(f->bpMyAbout->GetPosition().y, f->pnlMenu->GetClientSize().y / 2);
}

TEST_F(MainWindowTest, FontsAndColoursOfThePanels) {
    Form* f = showForm();
    struct FontRow {
        const char* name;
        wxWindow* window;
        int points;
        wxFontWeight weight;
    };
    const FontRow fonts[] = {
        {"pnlScanTop", f->pnlScanTop, 12, wxFONTWEIGHT_NORMAL},
        {"lblSIPAdd", f->lblSIPAdd, 13, wxFONTWEIGHT_NORMAL},
        {"lblScanStatus", f->lblScanStatus, 20, wxFONTWEIGHT_NORMAL},
        {"lblConnection", f->lblConnection, 20, wxFONTWEIGHT_NORMAL},
        {"slMaxDocLength", f->slMaxDocLength, 11, wxFONTWEIGHT_NORMAL},
        {"pnlProfile", f->pnlProfile, 12, wxFONTWEIGHT_BOLD},
        {"pnlProfileInner", f->pnlProfileInner, 12, wxFONTWEIGHT_NORMAL},
        {"slBSAgg", f->slBSAgg, 10, wxFONTWEIGHT_NORMAL},
        {"lblScannerSetting", f->lblScannerSetting, 9, wxFONTWEIGHT_NORMAL},
    };
    for (const FontRow& row : fonts) {
        SCOPED_TRACE(row.name);
        const wxFont font = row.window->GetFont();
        EXPECT_EQ(font.GetPointSize(), row.points);
        EXPECT_EQ(font.GetWeight(), row.weight);
        // Every listed window uses the Verdana face. slContrast, checked next, is the one
        // exception: 10 points in "System-ui".
        EXPECT_EQ(utf8(font.GetFaceName()), "Verdana");
    }
    EXPECT_EQ(f->slContrast->GetFont().GetPointSize(), 10);
    EXPECT_EQ(utf8(f->slContrast->GetFont().GetFaceName()), "System-ui");

    // The RGB colours the panels are set to. On the dark profile panel, the aggressiveness label
    // and slider are drawn in white.
    const wxColour dark(71, 88, 108), white(255, 255, 255), light(240, 243, 248), menu(205, 205, 215);
    EXPECT_EQ(f->pnlMenu->GetBackgroundColour(), menu);
    EXPECT_EQ(f->pnlScanTop->GetBackgroundColour(), light);
    EXPECT_EQ(f->pnlProfileInner->GetBackgroundColour(), dark);
    EXPECT_EQ(f->pnlOutputInner->GetBackgroundColour(), dark);
    EXPECT_EQ(f->lblBSAgg->GetForegroundColour(), white);
    EXPECT_EQ(f->slBSAgg->GetForegroundColour(), white);
    EXPECT_EQ(f->stcLog->GetBackgroundColour(), wxColour(224, 224, 224));
}

// Every control of the five pages in its own cell, with its span and border.
TEST_F(MainWindowTest, GridBagCellOfEveryPageControl) {
    // Each window is looked up in the grid-bag sizer that holds it. Cells of different pages can
    // therefore share a position, as lblSSessionId and lblScanStatus both do at row 2, column 1.
    Form* f = showForm();
    struct Cell {
        const char* name;
        wxWindow* window;
        int row, col, rowSpan, colSpan, border;
    };
    const Cell cells[] = {
        {"lblSIPAdd", f->lblSIPAdd, 1, 1, 1, 2, 5},
        {"SIPAdd", f->SIPAdd, 1, 3, 1, 1, 5},
        {"bpStartSession", f->bpStartSession, 1, 4, 1, 1, 5},
        {"lblSSessionId", f->lblSSessionId, 2, 1, 1, 1, 5},
        {"mtxtSSessionId", f->mtxtSSessionId, 2, 3, 1, 1, 5},
        {"bpStartScan", f->bpStartScan, 4, 1, 1, 1, 5},
        {"bpGet1Image", f->bpGet1Image, 5, 1, 1, 1, 5},
        {"spGet1Image", f->spGet1Image, 5, 3, 1, 1, 5},
        {"bpGetAllImage", f->bpGetAllImage, 5, 4, 1, 1, 5},
        {"bpDelete1Image", f->bpDelete1Image, 6, 1, 1, 1, 5},
        {"spDelete1Image", f->spDelete1Image, 6, 3, 1, 1, 5},
        {"bpDeleteallImage", f->bpDeleteallImage, 6, 4, 1, 1, 5},
        {"bpStopScan", f->bpStopScan, 4, 3, 1, 1, 5},
        {"bpEndSession", f->bpEndSession, 2, 4, 1, 1, 5},
        {"bmpScannerStatus", f->bmpScannerStatus, 3, 3, 1, 1, 5},
        {"lblScannerStatus", f->lblScannerStatus, 3, 1, 1, 1, 5},
        {"lblSImagesScanned", f->lblSImagesScanned, 5, 6, 1, 1, 5},
        {"mtxtSImagesScanned", f->mtxtSImagesScanned, 5, 7, 1, 1, 5},
        {"chkMergePDF", f->chkMergePDF, 6, 6, 1, 1, 6},
        {"lblAutoStart", f->lblAutoStart, 8, 1, 1, 1, 5},
        {"ChAutoStart", f->ChAutoStart, 8, 3, 1, 1, 5},
        {"lblMaxDocLength", f->lblMaxDocLength, 10, 1, 1, 1, 5},
        {"slMaxDocLength", f->slMaxDocLength, 10, 3, 1, 1, 5},
        {"lblLanguage", f->lblLanguage, 12, 1, 1, 1, 5},
        {"ChLang", f->ChLang, 12, 3, 1, 1, 5},
        {"bpSettingOK", f->bpSettingOK, 13, 1, 1, 1, 10},
        {"lblScanStatus", f->lblScanStatus, 2, 1, 1, 1, 5},
        {"lblImagesScanned", f->lblImagesScanned, 4, 1, 1, 1, 5},
        {"mtxtImagesScanned", f->mtxtImagesScanned, 4, 2, 1, 1, 5},
        {"lblPaperDetected", f->lblPaperDetected, 4, 5, 1, 1, 5},
        {"mtxtPaperDetected", f->mtxtPaperDetected, 4, 6, 1, 1, 5},
        {"lblImagesStored", f->lblImagesStored, 5, 1, 1, 1, 5},
        {"mtxtImagesStored", f->mtxtImagesStored, 5, 2, 1, 1, 5},
        {"lblMemoryAvailable", f->lblMemoryAvailable, 6, 1, 1, 1, 5},
        {"mtxtMemoryAvailable", f->mtxtMemoryAvailable, 6, 2, 1, 1, 5},
        {"bpGetStatus", f->bpGetStatus, 8, 1, 1, 1, 5},
        {"lblStatus", f->lblStatus, 5, 5, 1, 1, 5},
        {"mtxtStatus", f->mtxtStatus, 5, 6, 1, 1, 5},
        {"lblConnection", f->lblConnection, 2, 1, 1, 1, 5},
        {"lblCIpAdd", f->lblCIpAdd, 4, 1, 1, 1, 5},
        {"CIpAdd", f->CIpAdd, 4, 2, 1, 1, 5},
        {"bpConnect", f->bpConnect, 8, 1, 1, 1, 5},
        {"mtxtConfigEcho", f->mtxtConfigEcho, 4, 14, 1, 1, 5},
        {"lblScannerName", f->lblScannerName, 6, 1, 1, 1, 5},
        {"mtxtScannerName", f->mtxtScannerName, 6, 2, 1, 1, 5},
        {"lblCSessionId", f->lblCSessionId, 7, 1, 1, 1, 5},
        {"mtxtCSessionId", f->mtxtCSessionId, 7, 2, 1, 1, 5},
        {"lblLastError", f->lblLastError, 5, 1, 1, 1, 5},
        {"mtxtLastError", f->mtxtLastError, 5, 2, 1, 1, 5},
        {"lblProfile", f->lblProfile, 1, 1, 1, 1, 5},
        {"pdProfile", f->pdProfile, 1, 2, 1, 1, 5},
        {"lblColor", f->lblColor, 2, 1, 1, 1, 5},
        {"pdColor", f->pdColor, 2, 2, 1, 1, 5},
        {"lblDPI", f->lblDPI, 3, 1, 1, 1, 5},
        {"pdDPI", f->pdDPI, 3, 2, 1, 1, 5},
        {"lblSide", f->lblSide, 4, 1, 1, 1, 5},
        {"pdSide", f->pdSide, 4, 2, 1, 1, 5},
        {"lblBlankPage", f->lblBlankPage, 5, 1, 1, 1, 5},
        {"pdBlankPage", f->pdBlankPage, 5, 2, 1, 1, 5},
        {"lblOutputFormat", f->lblOutputFormat, 6, 1, 1, 1, 5},
        {"pdOutputFormat", f->pdOutputFormat, 6, 2, 1, 1, 5},
        {"lblAutoBright", f->lblAutoBright, 7, 1, 1, 1, 5},
        {"pdAutoBright", f->pdAutoBright, 7, 2, 1, 1, 5},
        {"lblBinMode", f->lblBinMode, 8, 1, 1, 1, 5},
        {"pdBinMode", f->pdBinMode, 8, 2, 1, 1, 5},
        {"lblContrast", f->lblContrast, 8, 4, 1, 1, 5},
        {"slContrast", f->slContrast, 8, 6, 1, 1, 5},
        {"lblBS", f->lblBS, 9, 1, 1, 1, 5},
        {"pdBS", f->pdBS, 9, 2, 1, 1, 5},
        {"lblBSAgg", f->lblBSAgg, 9, 4, 1, 1, 5},
        {"slBSAgg", f->slBSAgg, 9, 6, 1, 1, 5},
        {"lblFB", f->lblFB, 10, 1, 1, 1, 5},
        {"pdFB", f->pdFB, 10, 2, 1, 1, 5},
        {"lblFBAgg", f->lblFBAgg, 10, 4, 1, 1, 5},
        {"slFBAgg", f->slFBAgg, 10, 6, 1, 1, 5},
        {"lblCDO", f->lblCDO, 11, 1, 1, 1, 5},
        {"pdCDO", f->pdCDO, 11, 2, 1, 1, 5},
        {"lblCDOAgg", f->lblCDOAgg, 11, 4, 1, 1, 5},
        {"slCDOAgg", f->slCDOAgg, 11, 6, 1, 1, 5},
        {"lblBalMode", f->lblBalMode, 12, 1, 1, 1, 5},
        {"pdBalMode", f->pdBalMode, 12, 2, 1, 1, 5},
        {"lblBalAgg", f->lblBalAgg, 13, 1, 1, 1, 5},
        {"slBalAgg", f->slBalAgg, 13, 2, 1, 1, 5},
        {"lblBalRed", f->lblBalRed, 12, 4, 1, 1, 5},
        {"slBalRed", f->slBalRed, 12, 6, 1, 1, 5},
        {"lblBalBlue", f->lblBalBlue, 13, 4, 1, 1, 5},
        {"slBalBlue", f->slBalBlue, 13, 6, 1, 1, 5},
        {"lblBalGreen", f->lblBalGreen, 14, 4, 1, 1, 5},
        {"slBalGreen", f->slBalGreen, 14, 6, 1, 1, 5},
        {"bpApply", f->bpApply, 15, 1, 1, 1, 5},
        {"bpProfileOK", f->bpProfileOK, 15, 2, 1, 1, 5},
        {"LBFormat", f->LBFormat, 6, 1, 6, 1, 5},
        {"lblPrefix", f->lblPrefix, 6, 2, 1, 1, 5},
        {"mtxtPrefix", f->mtxtPrefix, 6, 3, 1, 1, 5},
        {"lblSeqNo", f->lblSeqNo, 7, 2, 1, 1, 5},
        {"mtxtsqno", f->mtxtsqno, 7, 3, 1, 1, 5},
        {"lblSeqMin", f->lblSeqMin, 7, 4, 1, 3, 5},
        {"lblFormat", f->lblFormat, 16, 1, 1, 1, 5},
        {"mtxtFormat", f->mtxtFormat, 16, 2, 1, 2, 5},
        {"bpDeleteFormat", f->bpDeleteFormat, 16, 4, 1, 1, 5},
        {"bpDelAllFormat", f->bpDelAllFormat, 16, 5, 1, 1, 5},
        {"lblOutputDir", f->lblOutputDir, 17, 1, 1, 1, 5},
        {"dpOutputDir", f->dpOutputDir, 17, 2, 1, 10, 5},
        {"bpOutputOK", f->bpOutputOK, 18, 1, 1, 1, 5},
        {"bpOutputCancel", f->bpOutputCancel, 18, 2, 1, 1, 5},
    };
    for (const Cell& cell : cells) {
        SCOPED_TRACE(cell.name);
        // A window not placed in a wxGridBagSizer fails here rather than crashing on a null item.
        auto* sizer = dynamic_cast<wxGridBagSizer*>(cell.window->GetContainingSizer());
        ASSERT_NE(sizer, nullptr);
        wxGBSizerItem* item = sizer->FindItem(cell.window);
        ASSERT_NE(item, nullptr);
        // Position and span are both given as (row, column), so LBFormat spans six rows and
        // dpOutputDir ten columns.
        EXPECT_EQ(item->GetPos(), wxGBPosition(cell.row, cell.col));
        EXPECT_EQ(item->GetSpan(), wxGBSpan(cell.rowSpan, cell.colSpan));
        EXPECT_EQ(item->GetBorder(), cell.border);
    }
}

// The six windows hidden below sit in rows 8, 10 and 13 and columns 1, 2, 4 and 6. Each of these
// rows and columns still holds a shown window, for example pdBinMode, pdFB, slBalBlue, lblBS,
// pdBS, lblBalRed and slBSAgg, so none is emptied, and the check shows that the windows kept do
// not move.
TEST_F(MainWindowTest, HidingReservedProfilePairsLeavesTheOthersInPlace) {
    Form* f = showForm();
    // Page 2 is Profile. Selecting it shows the page, so its layout runs with real sizes.
    f->NBMain->SetSelection(2);
    f->pnlProfileInner->Layout();
    wxWindow* const stay[] = {f->pdBS, f->lblBalMode, f->pdBalMode, f->slBSAgg, f->slBalRed, f->bpApply};
    std::vector<wxPoint> before;
    for (wxWindow* w : stay) before.push_back(w->GetPosition());

    for (wxWindow* w : {static_cast<wxWindow*>(f->lblContrast), static_cast<wxWindow*>(f->slContrast),
                        static_cast<wxWindow*>(f->lblBalAgg), static_cast<wxWindow*>(f->slBalAgg),
                        static_cast<wxWindow*>(f->lblFBAgg), static_cast<wxWindow*>(f->slFBAgg)})
        w->Show(false);
    f->pnlProfileInner->Layout();
    // The index in the message names the entry of stay that moved.
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(stay[i]->GetPosition(), before[i]) << i;
}

// 21 rows and 2 columns, at fixed widths of 185 and 136, labelled Property and Value, with no cell
// editable.
TEST_F(MainWindowTest, SettingsGridIsReadOnlyWithTwoLabelledColumns) {
    Form* f = showForm();
    wxGrid* grid = f->gridSetting;
    EXPECT_EQ(grid->GetNumberRows(), 21);
    EXPECT_EQ(grid->GetNumberCols(), 2);
    EXPECT_EQ(utf8(grid->GetColLabelValue(0)), "Property");
    EXPECT_EQ(utf8(grid->GetColLabelValue(1)), "Value");
    EXPECT_FALSE(grid->IsEditable());
    EXPECT_EQ(grid->GetColSize(0), 185);
    EXPECT_EQ(grid->GetColSize(1), 136);
    // Borders drag through the labels only, and columns stay in order.
    EXPECT_TRUE(grid->CanDragColSize(0));
    EXPECT_TRUE(grid->CanDragRowSize(0));
    // Borders can be dragged only in the labels; dragging inside the grid and moving columns are
    // both turned off.
    EXPECT_FALSE(grid->CanDragGridSize());
    EXPECT_FALSE(grid->CanDragColMove());
}

// Compares the form's binding table row by row with the list below: name, source, event type and
// id, all in the same order.
TEST_F(MainWindowTest, BindingTableConnectsTheRightSourcesInOrder) {
    Form* f = showForm();
    struct Expected {
        const char* name;
        wxEvtHandler* source;
        wxEventType type;
        // Only the two timer rows name an id, 200 and 100; every other row expects wxID_ANY.
        int id = wxID_ANY;
    };
    const Expected expected[] = {
        {"OnActivate", f, wxEVT_ACTIVATE},
        {"OnActivateApp", f, wxEVT_ACTIVATE_APP},
        {"OnClose", f, wxEVT_CLOSE_WINDOW},
        {"OnMyScanClick", f->bpMyScan, wxEVT_BUTTON},
        {"OnMyConnectionClick", f->bpMyConnection, wxEVT_BUTTON},
        {"OnMyProfileClick", f->bpMyProfile, wxEVT_BUTTON},
        {"OnMyOutputClick", f->bpMyOutput, wxEVT_BUTTON},
        {"OnMyLangClick", f->bpMyLog, wxEVT_BUTTON},
        {"OnMyAboutClick", f->bpMyAbout, wxEVT_BUTTON},
        {"OnNBPageChanged", f->NBMain, wxEVT_NOTEBOOK_PAGE_CHANGED},
        {"OnNBPageChanging", f->NBMain, wxEVT_NOTEBOOK_PAGE_CHANGING},
        {"On_SIPAdd_Enter", f->SIPAdd, wxEVT_TEXT_ENTER},
        {"On_StartSession_Click", f->bpStartSession, wxEVT_BUTTON},
        {"On_StartScan_Click", f->bpStartScan, wxEVT_BUTTON},
        {"On_Get1Image_Click", f->bpGet1Image, wxEVT_BUTTON},
        {"On_GetAllImage_Click", f->bpGetAllImage, wxEVT_BUTTON},
        {"On_Delete1Image_Click", f->bpDelete1Image, wxEVT_BUTTON},
        {"On_DeleteallImage_Click", f->bpDeleteallImage, wxEVT_BUTTON},
        {"On_StopScan_Click", f->bpStopScan, wxEVT_BUTTON},
        {"On_EndSession_Click", f->bpEndSession, wxEVT_BUTTON},
        {"On_ChLang_Change", f->ChLang, wxEVT_CHOICE},
        {"On_SettingOK_Click", f->bpSettingOK, wxEVT_BUTTON},
        {"On_GetStatus_Click", f->bpGetStatus, wxEVT_BUTTON},
        {"On_CIpAdd_Enter", f->CIpAdd, wxEVT_TEXT_ENTER},
        {"On_Connect_Click", f->bpConnect, wxEVT_BUTTON},
        {"On_pdProfile_Change", f->pdProfile, wxEVT_CHOICE},
        {"On__pdColor_Change", f->pdColor, wxEVT_CHOICE},
        {"On_pdDPI_Change", f->pdDPI, wxEVT_CHOICE},
        {"On_pdSide_Change", f->pdSide, wxEVT_CHOICE},
        {"On__pdBlankPage_Change", f->pdBlankPage, wxEVT_CHOICE},
        {"On_pdOutputFormat_Change", f->pdOutputFormat, wxEVT_CHOICE},
        {"On_pdAutoBright_Change", f->pdAutoBright, wxEVT_CHOICE},
        {"On_pdBinMode_Change", f->pdBinMode, wxEVT_CHOICE},
        {"On_pdBS_Change", f->pdBS, wxEVT_CHOICE},
        {"On_pdFB_Change", f->pdFB, wxEVT_CHOICE},
        {"On_pdCDO_Change", f->pdCDO, wxEVT_CHOICE},
        {"On__pdBalMode_Change", f->pdBalMode, wxEVT_CHOICE},
        {"On_Apply_Click", f->bpApply, wxEVT_BUTTON},
        {"On_ProfileOK_Click", f->bpProfileOK, wxEVT_BUTTON},
        {"On_LBitemSelected", f->LBFormat, wxEVT_LISTBOX},
        {"On_mtxtsqno_char", f->mtxtsqno, wxEVT_CHAR},
        {"On_DeleteFormatClick", f->bpDeleteFormat, wxEVT_BUTTON},
        {"On_DelAllFormatClick", f->bpDelAllFormat, wxEVT_BUTTON},
        {"On_OutputOK_Click", f->bpOutputOK, wxEVT_BUTTON},
        {"On_OutputCancel_Click", f->bpOutputCancel, wxEVT_BUTTON},
        {"On_bpGetLog_Clicked", f->bpGetLog, wxEVT_BUTTON},
        {"OnTimer2Start", f, wxEVT_TIMER, 200},
        {"OnTimerStart", f, wxEVT_TIMER, 100},
    };
    // Ties the list length to kBindingCount at compile time, so adding or dropping a binding
    // without a matching row stops the build.
    static_assert(sizeof(expected) / sizeof(expected[0]) == GUIFrame::kBindingCount, "one row per binding");

    const GUIFrame::Binding* rows = f->bindings();
    for (size_t i = 0; i < GUIFrame::kBindingCount; ++i) {
        SCOPED_TRACE(expected[i].name);
        // Positions in the message count from one.
        EXPECT_STREQ(rows[i].name, expected[i].name) << "position " << i + 1;
        EXPECT_EQ(rows[i].source, expected[i].source);
        EXPECT_EQ(rows[i].type, expected[i].type);
        EXPECT_EQ(rows[i].id, expected[i].id);
        // On_SettingCancel_Click is a handler slot, yet no row of the table may bind it.
        EXPECT_NE(std::string(rows[i].name), "On_SettingCancel_Click");
    }

    // Each source's event, raised as the toolkit raises it, reaches its own
    // handler slot and no other.
    f->tmrScanStatus.Stop();  // no real ticks among the recorded calls
    f->tmrSession.Stop();
    // The pump lets any tick already queued before the stops be handled now, not while calls is
    // being recorded.
    GuiTest::pumpEvents(50);
    // Builds the event class each slot takes and sends it through the source's own handler chain.
    // Timer ticks go to the frame, which owns both timers, and the row's id picks the timer.
    auto raise = [f](const Expected& row) {
        if (row.type == wxEVT_TIMER) {
            wxTimerEvent tick(row.id == 200 ? f->tmrScanStatus : f->tmrSession);
            f->ProcessWindowEvent(tick);
            return;
        }
        auto* window = static_cast<wxWindow*>(row.source);
        std::unique_ptr<wxEvent> event;
        // Activate events are built as active. Notebook events carry selection 1 and old selection
        // 0, and the key event is built with no id.
        if (row.type == wxEVT_ACTIVATE || row.type == wxEVT_ACTIVATE_APP)
            event = std::make_unique<wxActivateEvent>(row.type, true, window->GetId());
        else if (row.type == wxEVT_CLOSE_WINDOW)
            event = std::make_unique<wxCloseEvent>(row.type, window->GetId());
        else if (row.type == wxEVT_NOTEBOOK_PAGE_CHANGED || row.type == wxEVT_NOTEBOOK_PAGE_CHANGING)
            event = std::make_unique<wxBookCtrlEvent>(row.type, window->GetId(), 1, 0);
        else if (row.type == wxEVT_CHAR)
            event = std::make_unique<wxKeyEvent>(row.type);
        else
            event = std::make_unique<wxCommandEvent>(row.type, window->GetId());
        event->SetEventObject(window);
        // ProcessEvent on the source lets a command event climb from the control to the frame, as
        // a real click's would.
        window->GetEventHandler()->ProcessEvent(*event);
    };
    for (const Expected& row : expected) {
        SCOPED_TRACE(row.name);
        f->calls.clear();
        raise(row);
        // Exactly one call, the row's own: an event that reached another slot as well, or no slot,
        // fails.
        EXPECT_EQ(f->calls, std::vector<std::string>{row.name});
    }
}



TEST_F(MainWindowTest, EventsReachTheOverriddenHandlersOnTheFrame) {
    Form* f = showForm();
    auto command = [](wxWindow* source, wxEventType type) {
        wxCommandEvent event(type, source->GetId());
        event.SetEventObject(source);
        source->GetEventHandler()->ProcessEvent(event);
    };
    struct Case {
        const char* name;
        std::function<void()> send;
        std::vector<std::string> handlers;
    };
    // Each case sends one event the way the toolkit would. SetSelection on the notebook sends the
    // changing event and then the changed one, so the page switch records two calls in that order.
    const Case cases[] = {
        {"menu Log button", [&] { command(f->bpMyLog, wxEVT_BUTTON); }, {"OnMyLangClick"}},
        {"hidden status button", [&] { command(f->bpGetStatus, wxEVT_BUTTON); }, {"On_GetStatus_Click"}},
        {"settings OK", [&] { command(f->bpSettingOK, wxEVT_BUTTON); }, {"On_SettingOK_Click"}},
        {"Enter in the address", [&] { command(f->SIPAdd, wxEVT_TEXT_ENTER); }, {"On_SIPAdd_Enter"}},
        {"profile choice", [&] { command(f->pdProfile, wxEVT_CHOICE); }, {"On_pdProfile_Change"}},
        {"token list", [&] { command(f->LBFormat, wxEVT_LISTBOX); }, {"On_LBitemSelected"}},
        {"key in the sequence field",
         [&] {
             wxKeyEvent key(wxEVT_CHAR);
             key.SetEventObject(f->mtxtsqno);
             f->mtxtsqno->GetEventHandler()->ProcessEvent(key);
         },
         {"On_mtxtsqno_char"}},
        // (The Output Option page would also select the token list's first
        // row, as GTK does when the list takes the focus.)
        {"page switch", [&] { f->NBMain->SetSelection(1); }, {"OnNBPageChanging", "OnNBPageChanged"}},
        // Each timer's tick reaches only its own handler.
        {"scan-status tick",
         [&] {
             // A tick built from a timer carries that timer's id, which decides whether
             // OnTimer2Start or OnTimerStart runs.
             wxTimerEvent tick(f->tmrScanStatus);
             f->ProcessWindowEvent(tick);
         },
         {"OnTimer2Start"}},
        {"session tick",
         [&] {
             wxTimerEvent tick(f->tmrSession);
             f->ProcessWindowEvent(tick);
         },
         {"OnTimerStart"}},
    };
    // Both timers are stopped before the cases, so the 1000 ms timer cannot add a tick between a
    // clear and its check.
    f->tmrScanStatus.Stop();  // no real ticks among the recorded calls
    f->tmrSession.Stop();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f->calls.clear();
        c.send();
        EXPECT_EQ(f->calls, c.handlers);
    }
}

// The main frame's handlers that have no work of their own: some only let
// the event go on, the others end it.
TEST_F(MainWindowTest, TheMainFramesEmptyHandlersSkipOrEndTheEventAsTheyMust) {
    // The real frame's handlers are called directly, not through the event table, and each one's
    // skip flag is read afterwards.
    TestFrame* frame = TestFrame::create();
    using CommandHandler = void (TestFrame::*)(wxCommandEvent&);
    // true means the handler lets the event go on (Skip); false means it ends the event there.
    const std::pair<CommandHandler, bool> handlers[] = {
        {&TestFrame::On_SettingCancel_Click, true}, {&TestFrame::On__pdColor_Change, true},
        {&TestFrame::On_pdDPI_Change, true},        {&TestFrame::On_pdSide_Change, true},
        {&TestFrame::On__pdBlankPage_Change, true}, {&TestFrame::On_pdAutoBright_Change, true},
        {&TestFrame::On_pdBinMode_Change, true},    {&TestFrame::On_ProfileOK_Click, false},
        {&TestFrame::On_OutputCancel_Click, false},
    };
    for (size_t i = 0; i < std::size(handlers); ++i) {
        // A fresh event per handler, so one handler's Skip cannot carry over to the next check.
        wxCommandEvent event(wxEVT_BUTTON);
        (frame->*handlers[i].first)(event);
        EXPECT_EQ(event.GetSkipped(), handlers[i].second) << "handler " << i;
    }
    wxBookCtrlEvent changing(wxEVT_NOTEBOOK_PAGE_CHANGING, frame->NBMain->GetId(), 1, 0);
    frame->OnNBPageChanging(changing);
    EXPECT_FALSE(changing.GetSkipped());
    // The changing handler ends the event but does not veto it, so the page change stays allowed.
    EXPECT_TRUE(changing.IsAllowed());
}

// Every button row of the binding table is clicked once, through the button's own handler chain.
TEST_F(MainWindowTest, NoButtonReachesTheSettingCancelHandler) {
    Form* f = showForm();
    f->calls.clear();
    for (size_t i = 0; i < GUIFrame::kBindingCount; ++i) {
        const GUIFrame::Binding& row = f->bindings()[i];
        if (row.type != wxEVT_BUTTON) continue;
        auto* button = static_cast<wxWindow*>(row.source);
        wxCommandEvent click(wxEVT_BUTTON, button->GetId());
        click.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(click);
    }
    EXPECT_EQ(std::count(f->calls.begin(), f->calls.end(), "On_SettingCancel_Click"), 0);
    // Exactly one, from the single row bound to bpSettingOK.
    EXPECT_EQ(std::count(f->calls.begin(), f->calls.end(), "On_SettingOK_Click"), 1);
}

TEST_F(MainWindowTest, TimersRunContinuouslyWithTheirIdsAndIntervals) {
    Form* f = showForm();
    EXPECT_EQ(f->tmrScanStatus.GetId(), 200);
    // Intervals are in milliseconds: 1000 for the scan-status timer, 300000 for the session timer.
    EXPECT_EQ(f->tmrScanStatus.GetInterval(), 1000);
    EXPECT_EQ(f->tmrSession.GetId(), 100);
    EXPECT_EQ(f->tmrSession.GetInterval(), 300000);
    for (wxTimer* timer : {&f->tmrScanStatus, &f->tmrSession}) {
        EXPECT_TRUE(timer->IsRunning());
        EXPECT_FALSE(timer->IsOneShot());
    }
    // Two ticks: the timer keeps running after the first.
    auto ticks = [f] { return std::count(f->calls.begin(), f->calls.end(), "OnTimer2Start"); };
    // Two ticks of a 1000 ms timer fit in the 4000 ms wait; a one-shot timer would stop after the
    // first.
    EXPECT_TRUE(GuiTest::pumpUntil([&] { return ticks() >= 2; }, 4000)) << ticks() << " ticks";
    // The session timer's 300000 ms interval cannot pass within that wait, so no OnTimerStart call
    // is expected.
    EXPECT_EQ(std::count(f->calls.begin(), f->calls.end(), "OnTimerStart"), 0);
}

TEST_F(MainWindowTest, SplittersPlaceTheirSashesOnceAtTheFirstIdle) {
    Form* f = showForm();
    // The sashes are placed at the first idle after showing, so their positions are polled for up
    // to 3000 ms rather than read at once.
    ASSERT_TRUE(GuiTest::pumpUntil(
        [f] { return f->m_splitter4->GetSashPosition() == 200 && f->m_splitter2->GetSashPosition() == 963; }, 3000))
        << f->m_splitter4->GetSashPosition() << " " << f->m_splitter2->GetSashPosition();
    EXPECT_TRUE(f->m_splitter2->HasFlag(wxSP_NOSASH));
    // The menu panel's width equals the first splitter's sash position, 200.
    EXPECT_EQ(f->pnlMenu->GetSize().x, 200);

    // Later idle events leave a moved sash alone.
    f->m_splitter4->SetSashPosition(260);
    GuiTest::pumpEvents(200);
    // A sash moved after the first placement stays where it was put, so the placement runs only
    // once.
    EXPECT_EQ(f->m_splitter4->GetSashPosition(), 260);
}

// A close request destroys the window, both with the form's own close
// handler (which lets the event through) and with the main frame's.
TEST_F(MainWindowTest, ClosingDestroysThePlainForm) {
    // wxWeakRef becomes null when the frame is destroyed. A closed top-level window is destroyed
    // later, at idle time, so the check polls.
    wxWeakRef<wxFrame> form(new GUIFrame(nullptr, wxID_ANY, "MT Driverless Scanner", wxDefaultPosition,
                                         wxSize(1580, 1050), kMainStyle));
    form->Show();
    form->Close();
    EXPECT_TRUE(GuiTest::pumpUntil([&] { return !form; }, GuiTest::kWindowGoneMs));
}

TEST_F(MainWindowTest, ClosingDestroysTheMainFrame) {
    wxWeakRef<wxFrame> frame(TestFrame::create());
    // The same check on the main frame: its own close handler must still lead to the window's
    // destruction.
    frame->Close();
    EXPECT_TRUE(GuiTest::pumpUntil([&] { return !frame; }, GuiTest::kWindowGoneMs));
}

}  // namespace
