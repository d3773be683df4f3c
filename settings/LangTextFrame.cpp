// The language switch: the chosen language's texts and pictures onto every
// control of the main window, then the refilled choices and the Profile
// page's sliders back to the stored values.
#include "VELDOMain.h"

#include "scanner/Choices.h"
#include "scanner/FileNames.h"
#include "scanner/ScannerGlobals.h"
#include "settings/LangText.h"
#include "settings/ProfileFile.h"
#include "settings/ProfileGlobals.h"
#include "settings/SettingsGlobals.h"
#include "ui/Controls.h"
#include "ui/Pages.h"

#include <wx/log.h>

#include <initializer_list>

namespace {

struct LabelRow {
    wxControl* control;
    const wxString& text;
};

struct ButtonPicture {
    wxBitmapButton* button;
    const wxString& path;
};

struct ChoiceRefill {
    wxItemContainer* list;
    const ChoiceItem* begin;
    const ChoiceItem* end;

    template <std::size_t N>
    ChoiceRefill(wxItemContainer* l, const ChoiceItem (&items)[N]) : list(l), begin(items), end(items + N) {}
};

// A missing or undecodable picture is not reported: the button keeps what it
// showed. The log is silenced so that no error window pops up later.
wxBitmap pictureFrom(const wxString& path) {
    wxLogNull quiet;
    return path.empty() ? wxBitmap() : wxBitmap(path, wxBITMAP_TYPE_ANY);
}

void setNormalPicture(wxBitmapButton* button, const wxString& path) {
    const wxBitmap bmp = pictureFrom(path);
    if (bmp.IsOk()) button->SetBitmap(bmp, wxLEFT);
}

void applyPictures(std::initializer_list<ButtonPicture> rows) {
    for (const ButtonPicture& row : rows) setNormalPicture(row.button, row.path);
}

// A left-menu button: normal (placed left), pressed, focused, mouse over.
void setMenuPictures(wxBitmapButton* button, const wxString& normal, const wxString& pressed,
                     const wxString& focused, const wxString& current) {
    setNormalPicture(button, normal);
    if (const wxBitmap bmp = pictureFrom(pressed); bmp.IsOk()) button->SetBitmapPressed(bmp);
    if (const wxBitmap bmp = pictureFrom(focused); bmp.IsOk()) button->SetBitmapFocus(bmp);
    if (const wxBitmap bmp = pictureFrom(current); bmp.IsOk()) button->SetBitmapCurrent(bmp);
}

// The page switching reads these members; one that cannot be loaded keeps
// the picture it held.
void loadMember(wxBitmap& member, const wxString& path) {
    wxLogNull quiet;
    wxBitmap loaded;
    if (!path.empty() && loaded.LoadFile(path, wxBITMAP_TYPE_PNG)) member = loaded;
}

void applyLabels(std::initializer_list<LabelRow> rows) {
    for (const LabelRow& row : rows) row.control->SetLabel(row.text);
}

void refillTokenList(wxItemContainer* list) {
    list->Clear();
    for (const FileNameToken& row : fileNameTokens()) {
        list->Append(row.languageText != nullptr ? *row.languageText : wxString(row.formText));
    }
}

void applyRefills(std::initializer_list<ChoiceRefill> rows) {
    for (const ChoiceRefill& row : rows) {
        row.list->Clear();
        for (const ChoiceItem* item = row.begin; item != row.end; ++item) row.list->Append(*item->text);
    }
}

}  // namespace

void VELDOFrame::InitLang() {
    selectChoice(ChLang, g_language);
    CopyLanguage(g_language);

    // Left menu. The language choice sits on the Scan page, so that page is
    // the one shown whenever the switch runs: its button is highlighted.
    setMenuPictures(bpMyScan, si_scan_press, si_scan_press, si_scan_press, si_scan_focus);
    setMenuPictures(bpMyConnection, si_connection, si_connection_press, si_connection_focus, si_connection_focus);
    setMenuPictures(bpMyProfile, si_sprofile, si_sprofile_press, si_sprofile_focus, si_sprofile_focus);
    setMenuPictures(bpMyOutput, si_output_option, si_output_option_press, si_output_option_focus,
                    si_output_option_focus);
    setMenuPictures(bpMyLog, si_log, si_log_press, si_log_focus, si_log_focus);
    setMenuPictures(bpMyAbout, si_about, si_about_press, si_about_focus, si_about_focus);

    loadMember(bmpScan, si_scan);
    loadMember(bmpScanPress, si_scan_press);
    loadMember(bmpConnection, si_connection);
    loadMember(bmpConnectionPress, si_connection_press);
    loadMember(bmpProfile, si_sprofile);
    loadMember(bmpProfilePress, si_sprofile_press);
    loadMember(bmpOutput, si_output_option);
    loadMember(bmpOutputPress, si_output_option_press);
    loadMember(bmpLog, si_log);
    loadMember(bmpLogPress, si_log_press);
    loadMember(bmpAbout, si_about);
    loadMember(bmpAboutPress, si_about_press);

    // Scan page.
    NBMain->SetPageText(kScanPage, st_scan);
    applyPictures({{bpStartSession, si_start_session},
                   {bpEndSession, si_end_session},
                   {bpStartScan, si_start_scan},
                   {bpGet1Image, si_get_one_image},
                   {bpGetAllImage, si_get_all_image},
                   {bpDelete1Image, si_delete_one_image},
                   {bpDeleteallImage, si_delete_all_image},
                   {bpStopScan, si_stop_scan},
                   {bpSettingOK, si_ok}});
    applyLabels({{lblSIPAdd, ss_scanname_ip},
                 {lblSSessionId, ss_session_id},
                 {lblScannerStatus, ss_scanner_status},
                 {lblSImagesScanned, ss_images_scanned},
                 {lblAutoStart, ss_auto_start},
                 {lblLanguage, ss_language},
                 {lblMaxDocLength, ss_max_doc_length},
                 {chkMergePDF, ss_mergepdf}});
    // The value loaded at start, not what the choice showed before.
    applyRefills({{ChAutoStart, YesNoChoice::items}});
    selectChoice(ChAutoStart, g_autostart);

    // Connection page and scan-status panel.
    NBMain->SetPageText(kConnectionPage, st_connection);
    applyPictures({{bpConnect, si_scanner_status}, {bpGetStatus, si_scan_status}});
    applyLabels({{lblConnection, ss_connection},
                 {lblScanStatus, ss_scan_status},
                 {lblCIpAdd, ss_scanname_ip},
                 {lblStatus, ss_status},
                 {lblScannerName, ss_scanner_name},
                 {lblCSessionId, ss_session_id},
                 {lblImagesScanned, ss_images_scanned},
                 {lblPaperDetected, ss_paper_detected},
                 {lblImagesStored, ss_images_stored_on_scanner},
                 {lblLastError, ss_last_error},
                 {lblMemoryAvailable, ss_memory_available}});

    // Profile page. The items' positions are the indices the profiles store.
    NBMain->SetPageText(kProfilePage, st_profile);
    applyPictures({{bpApply, si_apply}, {bpProfileOK, si_save}});
    applyLabels({{lblProfile, ss_profile},
                 {lblColor, ss_color_mode},
                 {lblDPI, ss_dpi},
                 {lblSide, ss_scan_side},
                 {lblBlankPage, ss_skip_bp},
                 {lblOutputFormat, ss_output_format},
                 {lblAutoBright, ss_color_auto_brightness},
                 {lblBinMode, ss_binarization_mode},
                 {lblContrast, ss_contrast},
                 {lblBS, ss_background_Smoothing},
                 {lblBSAgg, ss_background_Smoothing_Ag},
                 {lblFB, ss_foreground_boldness},
                 {lblFBAgg, ss_FA},
                 {lblCDO, ss_Color_Drop_Out},
                 {lblCDOAgg, ss_CDO_Ag},
                 {lblBalMode, ss_Color_BM},
                 {lblBalAgg, ss_Color_B_Ag},
                 {lblBalRed, ss_Color_CBR},
                 {lblBalBlue, ss_Color_CBB},
                 {lblBalGreen, ss_Color_CBG}});
    applyRefills({
        {pdColor, ColorChoice::items},
        {pdSide, SideChoice::items},
        {pdBlankPage, YesNoChoice::items},
        {pdOutputFormat, OutputChoice::items},
        {pdAutoBright, AutoBrightChoice::items},
        {pdBinMode, BinarizationChoice::items},
        {pdBS, AdvancedModeChoice::items},
        {pdFB, AdvancedModeChoice::items},
        {pdCDO, DropOutChoice::items},
        {pdBalMode, BalanceChoice::items},
    });

    // The profile loaded last, not the page's unsaved edits. Stored values
    // come from files an operator may edit: an index without an item clears
    // the selection, and a slider clamps its value.
    selectChoice(pdProfile, g_lastprofile);
    showProfile(profileFromGlobals());
    // Single-page colour PDF fixes the colour mode; enabling it again is the
    // output-format rule's business.
    if (g_outputformat == OutputChoice::kPdf) {
        selectChoice(pdColor, ColorChoice::kColorBw);
        pdColor->Enable(false);
    }
    HideShowControl();

    // Output Option page. The token list follows the token table, whose
    // items 4 to 11 are the same in every language; the token an item adds
    // goes by its position, not its text.
    NBMain->SetPageText(kOutputPage, st_output_option);
    applyPictures({{bpOutputOK, si_ok}, {bpOutputCancel, si_cancel}});
    applyLabels({{lblPrefix, ss_filename_prefix},
                 {lblSeqNo, ss_sequence_number},
                 {lblSeqMin, ss_minimum_3},
                 {lblFormat, ss_filename_format},
                 {lblOutputDir, ss_output_dest}});
    refillTokenList(LBFormat);
    LBFormat->SetSelection(kSeparatorPosition);

    // Log page.
    NBMain->SetPageText(kLogPage, st_log);
    setNormalPicture(bpGetLog, si_scannerlog);

    // Settings panel.
    lblScannerSetting->SetLabel(st_scanner_setting);
    gridSetting->SetColLabelValue(0, ss_scanner_property);
    gridSetting->SetColLabelValue(1, ss_scanner_value);

    // New texts have new widths; the sizers only follow when asked.
    for (wxWindow* panel : {pnlMenu, pnlScanTop, pnlScanStatus, pnlConnectionInner, pnlProfileInner,
                            pnlOutputInner, pnlLog, pnlSettingInner}) {
        panel->Layout();
    }

    // The grid's rows are written in the language of the moment they were
    // read, so an open session reads them again.
    if (b_connected) GetConfig();
}

void VELDOFrame::On_ChLang_Change(wxCommandEvent&) {
    const int chosen = ChLang->GetSelection();
    if (chosen >= 0 && chosen < kLanguageCount) g_language = chosen;
    // Also for the language already shown: the switch puts back the stored
    // selections and rereads the grid.
    InitLang();
}
