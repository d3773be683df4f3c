// The language switch through the real frame: texts, lists, pictures and the
// stored selections put back on every switch, without control events.
#include "scanner/ScannerGlobals.h"
#include "settings/LangText.h"
#include "settings/ProfileGlobals.h"
#include "settings/SettingsGlobals.h"
#include "support/GuiTest.h"
#include "support/ScannerPresets.h"
#include "support/ScannerSimulator.h"
#include "support/SessionFixture.h"
#include "support/TestFrame.h"
#include "support/TestRoot.h"
#include "support/TestFiles.h"
#include "support/TestPictures.h"

#include <gtest/gtest.h>
#include <wx/image.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using testsupport::samePicture;

// A language's fixed text, straight from the tables (not from the current
// texts, which are what the switch is supposed to have filled).
wxString tableText(const char* name, int language) {
    // Linear search of the tables by name. The first matching row's column for `language` is
    // returned. This means the expected value never depends on what the switch last copied into
    // the current texts.
    for (const LangRow& row : langTextRows())
        if (std::strcmp(row.name, name) == 0) return row.text[language];
    // An unknown row name records a non-fatal failure and returns an empty string, so the
    // comparison that uses it fails as well instead of aborting the test.
    ADD_FAILURE() << "no text row " << name;
    return {};
}

// Joins the install root, the images folder and a relative path, so "EN/menu_scan.png" becomes
// installRoot() + "app/images/EN/menu_scan.png".
wxString picturePath(const std::string& relative) {
    return wxString::FromUTF8(testsupport::installRoot() + "app/images/" + relative);
}

// "menu_scan", "_highlight" in Traditional Chinese: "TC/menu_scan_highlight_TC.png".
std::string languagePicture(int language, const std::string& base, const std::string& variant = "") {
    // `language` indexes these three-entry arrays, so only 0 (English), 1 and 2 are meaningful
    // here.
    static const char* const folder[] = {"EN", "TC", "SC"};
    static const char* const suffix[] = {"", "_TC", "_SC"};
    // Worked example: language 2, base "button_OK", no variant gives "SC/button_OK_SC.png".
    // English has an empty suffix, so language 0 gives "EN/button_OK.png".
    return std::string(folder[language]) + "/" + base + variant + suffix[language] + ".png";
}

// Copies every item in order, so a whole choice or list box can be compared with one EXPECT_EQ.
// Both control kinds share this read-only item interface.
std::vector<wxString> itemsOf(const wxItemContainerImmutable* list) {
    std::vector<wxString> items;
    for (unsigned i = 0; i < list->GetCount(); ++i) items.push_back(list->GetString(i));
    return items;
}

// The expected item list in the given order, taken from the table column of `language` for each
// row name.
std::vector<wxString> tableTexts(std::initializer_list<const char*> names, int language) {
    std::vector<wxString> texts;
    for (const char* name : names) texts.push_back(tableText(name, language));
    return texts;
}

// The fixture provides the frame and the simulated scanner used below; choose() stands in for the
// operator picking a language.
class LanguageSwitchTest : public SessionFixture {
protected:
    // What the operator's choice in the language list does.
    void choose(int language) {
        // Sets both the control's selection and the event's integer, so the handler sees the same
        // language whichever of the two it reads.
        frame->ChLang->SetSelection(language);
        wxCommandEvent event(wxEVT_CHOICE, frame->ChLang->GetId());
        event.SetInt(language);
        // The handler is called directly rather than posted, so the whole switch has finished
        // before the next expectation runs and no event loop is needed.
        frame->On_ChLang_Change(event);
    }
};

}  // namespace

TEST_F(LanguageSwitchTest, EveryLanguageRelabelsPagesLabelsAndGridTitles) {
    // Every window the switch labels, with its text's row and English text.
    struct Row {
        // `shown` reads the text on screen lazily, so each call after a switch sees the current
        // label. `text` is the table row name, and `english` is the literal expected when the
        // language is 0.
        std::function<wxString()> shown;
        const char* text;
        const char* english;
    };
    // Each helper returns a closure that captures the window pointer or page index by value; the
    // text is only read when the closure is called after a switch.
    auto label = [](wxWindow* window) { return [window] { return window->GetLabel(); }; };
    auto page = [this](size_t index) { return [this, index] { return frame->NBMain->GetPageText(index); }; };
    const std::vector<Row> rows = {
        {page(0), "st_scan", "Scan"},
        {page(1), "st_connection", "Connection"},
        {page(2), "st_profile", "Profile"},
        {page(3), "st_output_option", "Output Option"},
        {page(4), "st_log", "Log"},
        {label(frame->lblSIPAdd), "ss_scanname_ip", "Scanner Name or IP Address"},
        {label(frame->lblSSessionId), "ss_session_id", "Session ID"},
        {label(frame->lblScannerStatus), "ss_scanner_status", "Scanner Status"},
        {label(frame->lblSImagesScanned), "ss_images_scanned", "Images Scanned"},
        {label(frame->lblAutoStart), "ss_auto_start", "Auto Start"},
        {label(frame->lblLanguage), "ss_language", "Language"},
        {label(frame->lblMaxDocLength), "ss_max_doc_length", "Max Doc. Length"},
        {label(frame->chkMergePDF), "ss_mergepdf", "Merge PDF"},
        {label(frame->lblConnection), "ss_connection", "Connection"},
        {label(frame->lblScanStatus), "ss_scan_status", "Scan Status"},
        {label(frame->lblCIpAdd), "ss_scanname_ip", "Scanner Name or IP Address"},
        {label(frame->lblStatus), "ss_status", "Status"},
        {label(frame->lblScannerName), "ss_scanner_name", "Scanner Name"},
        {label(frame->lblCSessionId), "ss_session_id", "Session ID"},
        {label(frame->lblImagesScanned), "ss_images_scanned", "Images Scanned"},
        {label(frame->lblPaperDetected), "ss_paper_detected", "Paper Detected"},
        {label(frame->lblImagesStored), "ss_images_stored_on_scanner", "Images Stored on Scanner"},
        {label(frame->lblLastError), "ss_last_error", "Last Error"},
        {label(frame->lblMemoryAvailable), "ss_memory_available", "Memory Available"},
        {label(frame->lblProfile), "ss_profile", "Profile"},
        {label(frame->lblColor), "ss_color_mode", "Color Mode"},
        {label(frame->lblDPI), "ss_dpi", "DPI"},
        {label(frame->lblSide), "ss_scan_side", "Scanning Side"},
        {label(frame->lblBlankPage), "ss_skip_bp", "Skip Blank Page"},
        {label(frame->lblOutputFormat), "ss_output_format", "Output Format"},
        {label(frame->lblAutoBright), "ss_color_auto_brightness", "Color Auto Brightness"},
        {label(frame->lblBinMode), "ss_binarization_mode", "Binarization Mode"},
        {label(frame->lblContrast), "ss_contrast", "Contrast"},
        {label(frame->lblBS), "ss_background_Smoothing", "Background Smoothing"},
        {label(frame->lblBSAgg), "ss_background_Smoothing_Ag", "Background Smoothing Aggressiveness"},
        {label(frame->lblFB), "ss_foreground_boldness", "Foreground Boldness"},
        {label(frame->lblFBAgg), "ss_FA", "Foreground Aggressivenes"},
        {label(frame->lblCDO), "ss_Color_Drop_Out", "Color Drop Out"},
        {label(frame->lblCDOAgg), "ss_CDO_Ag", "Aggressiveness"},
        {label(frame->lblBalMode), "ss_Color_BM", "Color Balance Mode"},
        {label(frame->lblBalAgg), "ss_Color_B_Ag", "Color Balance Aggressive"},
        {label(frame->lblBalRed), "ss_Color_CBR", "Color Balance Red"},
        {label(frame->lblBalBlue), "ss_Color_CBB", "Color Balance Blue"},
        {label(frame->lblBalGreen), "ss_Color_CBG", "Color Balance Green"},
        {label(frame->lblPrefix), "ss_filename_prefix", "Filename Prefix"},
        {label(frame->lblSeqNo), "ss_sequence_number", "Sequence Number"},
        {label(frame->lblSeqMin), "ss_minimum_3", "(Minimum 3 digits)"},
        {label(frame->lblFormat), "ss_filename_format", "Filename Format"},
        {label(frame->lblOutputDir), "ss_output_dest", "Output Destination"},
        {label(frame->lblScannerSetting), "st_scanner_setting", "Scanner Setting"},
        {[&] { return frame->gridSetting->GetColLabelValue(0); }, "ss_scanner_property", "Property"},
        {[&] { return frame->gridSetting->GetColLabelValue(1); }, "ss_scanner_value", "Value"},
    };
    // Without a session the grid's cells stay as they were written.
    frame->gridSetting->SetCellValue(0, 0, "Color Mode");

    // The order 1, 2, 0 starts away from English and ends in it, so every round must really change
    // each label; a switch that did nothing would fail the first round.
    for (int language : {1, 2, 0}) {
        SCOPED_TRACE(language);
        choose(language);
        EXPECT_EQ(g_language, language);
        for (const Row& row : rows) {
            // English is compared with the literal rather than the table, so these rows also check
            // the table's English column. The other languages compare with their own table column.
            EXPECT_EQ(row.shown(), language == 0 ? wxString::FromUTF8(row.english) : tableText(row.text, language))
                << row.text;
        }
        // The three language names are the same in every language, and their order fixes which
        // index stands for which language.
        EXPECT_EQ(itemsOf(frame->ChLang), (std::vector<wxString>{"English", wxString::FromUTF8("繁體中文"),
                                                                  wxString::FromUTF8("简体中文")}));
        EXPECT_EQ(frame->ChLang->GetSelection(), language);
        // With no session open, the switch leaves the grid's cells as written before the loop;
        // only the column titles change.
        EXPECT_EQ(frame->gridSetting->GetCellValue(0, 0), "Color Mode");
        // The window titles are the same in every language.
        EXPECT_EQ(frame->GetTitle(), "MT Driverless Scanner");
    }
    // No configuration request reached the simulated scanner, because no session was opened in
    // this test.
    EXPECT_EQ(scanner.count("GET", "/api/session/configuration"), 0u);
}

TEST_F(LanguageSwitchTest, ChoicesAndTheTokenListAreRefilledInTheLanguage) {
    for (int language : {2, 1, 0}) {
        SCOPED_TRACE(language);
        // Whatever the operator had highlighted in the token list.
        frame->LBFormat->SetSelection(2);
        choose(language);
        // Each choice is refilled in this exact order. The stored settings are indices, so the
        // item positions must stay the same across languages.
        EXPECT_EQ(itemsOf(frame->ChAutoStart), tableTexts({"sl_l_no", "sl_l_yes"}, language));
        EXPECT_EQ(itemsOf(frame->pdColor),
                  tableTexts({"sl_l_color", "sl_l_Gray", "sl_l_BW", "sl_l_color_BW"}, language));
        EXPECT_EQ(itemsOf(frame->pdSide), tableTexts({"sl_l_duplex", "sl_l_simplex"}, language));
        EXPECT_EQ(itemsOf(frame->pdBlankPage), tableTexts({"sl_l_no", "sl_l_yes"}, language));
        EXPECT_EQ(itemsOf(frame->pdOutputFormat), tableTexts({"sl_l_images", "sl_l_singlepage_c_pdf"}, language));
        EXPECT_EQ(itemsOf(frame->pdAutoBright), tableTexts({"sl_l_i_none", "sl_l_auto"}, language));
        EXPECT_EQ(itemsOf(frame->pdBinMode), tableTexts({"sl_l_ithersholding", "sl_l_i_none"}, language));
        EXPECT_EQ(itemsOf(frame->pdBS), tableTexts({"sl_l_i_none", "sl_l_auto", "sl_l_auto_adv"}, language));
        EXPECT_EQ(itemsOf(frame->pdFB), tableTexts({"sl_l_i_none", "sl_l_auto", "sl_l_auto_adv"}, language));
        EXPECT_EQ(itemsOf(frame->pdCDO), tableTexts({"sl_l_i_none", "sl_l_red", "sl_l_green", "sl_l_blue",
                                                     "sl_l_orange", "sl_l_orange_red", "sl_l_predominant",
                                                     "sl_l_multiple"},
                                                    language));
        EXPECT_EQ(itemsOf(frame->pdBalMode),
                  tableTexts({"sl_l_i_none", "sl_l_auto", "sl_l_auto_adv", "sl_l_manual"}, language));

        // The token list holds four translated tokens followed by eight fixed ones that never
        // change, 12 items in all.
        std::vector<wxString> tokens = tableTexts({"sl_l_FP", "sl_l_HN", "sl_l_UN", "sl_l_SN"}, language);
        for (const char* fixed : {"YYYY", "MM", "DD", "hh", "mm", "ss", "ms", "_"}) tokens.push_back(fixed);
        EXPECT_EQ(itemsOf(frame->LBFormat), tokens);
        // Index 11 is the last item, the "_" token, whatever was highlighted before the switch.
        EXPECT_EQ(frame->LBFormat->GetSelection(), 11);

        // The form's own lists are not the switch's.
        EXPECT_EQ(itemsOf(frame->pdProfile), (std::vector<wxString>{"1", "2", "3", "4", "5", "6", "7", "8"}));
        // The profile numbers and DPI values are the same in every language, so the switch does
        // not rebuild these two lists.
        EXPECT_EQ(itemsOf(frame->pdDPI), (std::vector<wxString>{"300", "200"}));
    }
}

TEST_F(LanguageSwitchTest, SelectionsAndSlidersComeFromTheStoredValuesNotFromTheControls) {
    // Three rounds in which no two controls follow the same values, so that
    // none can be set from another's global.
    struct ChoiceRow {
        const char* name;
        wxChoice* choice;
        int* global;
        // The stored value for each of the three rounds; round r uses values[r].
        int values[3];
    };
    struct SliderRow {
        const char* name;
        wxSlider* slider;
        int* global;
        int values[3];
    };
    // Across the three rounds no two rows share the same column of values. A control filled from
    // the wrong global therefore fails at least one round.
    const std::vector<ChoiceRow> choices = {
        {"ChAutoStart", frame->ChAutoStart, &g_autostart, {1, 0, 0}},
        {"pdProfile", frame->pdProfile, &g_lastprofile, {5, 2, 6}},
        {"pdColor", frame->pdColor, &g_color, {1, 3, 2}},
        {"pdDPI", frame->pdDPI, &g_dpi, {0, 1, 0}},
        {"pdSide", frame->pdSide, &g_scanning_side, {1, 1, 0}},
        {"pdBlankPage", frame->pdBlankPage, &g_skillblankpage, {0, 0, 1}},
        {"pdAutoBright", frame->pdAutoBright, &g_colorautobrightness, {1, 0, 1}},
        {"pdBinMode", frame->pdBinMode, &g_binarizationmode, {0, 1, 1}},
        {"pdBS", frame->pdBS, &g_backgroundsmoothing, {2, 0, 1}},
        {"pdFB", frame->pdFB, &g_foregroundboldness, {1, 2, 0}},
        {"pdCDO", frame->pdCDO, &g_colordropout, {7, 5, 3}},
        {"pdBalMode", frame->pdBalMode, &g_colorbalancemode, {3, 1, 2}},
    };
    const std::vector<SliderRow> sliders = {
        {"slBSAgg", frame->slBSAgg, &g_slbackgroundsmoothing, {-4, 3, 10}},
        {"slFBAgg", frame->slFBAgg, &g_slforegroundboldness, {6, -9, 1}},
        {"slCDOAgg", frame->slCDOAgg, &g_slcolordropout, {9, -1, -10}},
        {"slBalAgg", frame->slBalAgg, &g_slbalagress, {-2, 2, 1}},
        {"slBalRed", frame->slBalRed, &g_slbalred, {31, -44, 12}},
        {"slBalBlue", frame->slBalBlue, &g_slbalblue, {-17, 45, -13}},
        {"slBalGreen", frame->slBalGreen, &g_slbalgreen, {200, 46, -14}},  // 200: beyond the maximum of 50
        {"slContrast", frame->slContrast, &g_slbinarizationcontrast, {-12, 47, 15}},
    };
    // Image output keeps the colour choice enabled and following g_color; the PDF test below shows
    // output format 1 overriding it.
    g_outputformat = 0;

    const int languages[] = {1, 2, 0};
    // Each round stores new values, puts different ones in the controls, then switches to another
    // language.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // These globals are what the switch is expected to read when it restores the selections.
        for (const ChoiceRow& row : choices) *row.global = row.values[round];
        for (const SliderRow& row : sliders) *row.global = row.values[round];
        // The operator's edits since the values were loaded are not kept.
        for (const ChoiceRow& row : choices) row.choice->SetSelection(row.values[round] == 0 ? 1 : 0);
        // The same trick for sliders, so a slider left untouched cannot match the stored value by
        // chance.
        for (const SliderRow& row : sliders) row.slider->SetValue(row.values[round] == 0 ? 1 : 0);
        choose(languages[round]);
        for (const ChoiceRow& row : choices) EXPECT_EQ(row.choice->GetSelection(), row.values[round]) << row.name;
        // The stored value is clamped into the slider's range. For example, slBalGreen stores 200
        // in round 0, and with a maximum of 50 the slider is expected to show 50. All other values
        // lie within range.
        for (const SliderRow& row : sliders)
            EXPECT_EQ(row.slider->GetValue(), std::clamp(row.values[round], row.slider->GetMin(),
                                                         row.slider->GetMax()))
                << row.name;
        // The output format follows g_outputformat, which stays 0 in every round.
        EXPECT_EQ(frame->pdOutputFormat->GetSelection(), 0);
    }

    // An index without an item (edited file) leaves nothing selected.
    g_colordropout = 8;
    // pdCDO has eight items (indices 0 to 7), so 8 has no item; -1 is below any index for the
    // auto-start choice.
    g_autostart = -1;
    choose(2);
    // Both controls end up with no selection rather than a clamped or leftover one.
    EXPECT_EQ(frame->pdCDO->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(frame->ChAutoStart->GetSelection(), wxNOT_FOUND);
}

TEST_F(LanguageSwitchTest, PdfOutputShowsColourAndBlackWhiteAndDisablesTheColourChoice) {
    g_outputformat = 1;
    g_color = 1;
    // With PDF output and g_color 1, the colour choice is expected to show index 3, the
    // colour-and-black-white item, and to be disabled.
    choose(1);
    EXPECT_EQ(frame->pdOutputFormat->GetSelection(), 1);
    EXPECT_EQ(frame->pdColor->GetSelection(), 3);
    // The forced item carries the Traditional text from the table, so the list was refilled before
    // the selection was set.
    EXPECT_EQ(frame->pdColor->GetString(3), tableText("sl_l_color_BW", 1));
    EXPECT_FALSE(frame->pdColor->IsEnabled());

    // Images: the profile's colour mode comes back.
    g_outputformat = 0;
    // Going back to image output shows g_color's 1 again, so showing index 3 for PDF did not
    // overwrite the stored colour mode.
    choose(1);
    EXPECT_EQ(frame->pdColor->GetSelection(), 1);
}

TEST_F(LanguageSwitchTest, MenuAndButtonPicturesFollowTheLanguage) {
    // Each menu button with the frame's own normal and highlighted bitmaps, which the switch must
    // replace as well.
    struct Menu {
        wxBitmapButton* button;
        const char* base;
        wxBitmap* normal;
        wxBitmap* highlighted;
    };
    const std::vector<Menu> menus = {
        {frame->bpMyScan, "menu_scan", &frame->bmpScan, &frame->bmpScanPress},
        {frame->bpMyConnection, "menu_connection", &frame->bmpConnection, &frame->bmpConnectionPress},
        {frame->bpMyProfile, "menu_profile", &frame->bmpProfile, &frame->bmpProfilePress},
        {frame->bpMyOutput, "menu_output", &frame->bmpOutput, &frame->bmpOutputPress},
        {frame->bpMyLog, "menu_log", &frame->bmpLog, &frame->bmpLogPress},
        {frame->bpMyAbout, "menu_about", &frame->bmpAbout, &frame->bmpAboutPress},
    };
    // The pictures do differ between languages, so a stale one is caught.
    ASSERT_FALSE(samePicture(wxBitmap(picturePath(languagePicture(0, "menu_scan")), wxBITMAP_TYPE_PNG),
                             picturePath(languagePicture(1, "menu_scan"))));

    for (int language : {1, 2, 0}) {
        SCOPED_TRACE(language);
        choose(language);
        for (const Menu& menu : menus) {
            SCOPED_TRACE(menu.base);
            // The Scan page is shown at start, so its button uses the highlighted picture for its
            // normal and focus states; the other menus use the plain and mouse-over pictures.
            const bool scan = menu.button == frame->bpMyScan;
            const wxString normal = picturePath(languagePicture(language, menu.base));
            const wxString highlight = picturePath(languagePicture(language, menu.base, "_highlight"));
            const wxString mouseOver = picturePath(languagePicture(language, menu.base, "_mouseOver"));
            // All four button states are checked, because each comes from a separate file per
            // language.
            EXPECT_TRUE(samePicture(menu.button->GetBitmap(), scan ? highlight : normal));
            EXPECT_TRUE(samePicture(menu.button->GetBitmapPressed(), highlight));
            EXPECT_TRUE(samePicture(menu.button->GetBitmapFocus(), scan ? highlight : mouseOver));
            EXPECT_TRUE(samePicture(menu.button->GetBitmapCurrent(), mouseOver));
            // The frame's stored bitmaps must match the new language too, not only what the button
            // currently shows.
            EXPECT_TRUE(samePicture(*menu.normal, normal));
            EXPECT_TRUE(samePicture(*menu.highlighted, highlight));
        }
        // Buttons that have a single picture. bpSettingOK and bpOutputOK both expect "button_OK".
        const std::pair<wxBitmapButton*, const char*> buttons[] = {
            {frame->bpStartSession, "button_start_session"}, {frame->bpEndSession, "button_end_session"},
            {frame->bpStartScan, "button_start_scan"},       {frame->bpGet1Image, "button_get_one_image"},
            {frame->bpGetAllImage, "button_get_all_image"},  {frame->bpDelete1Image, "button_del_one_image"},
            {frame->bpDeleteallImage, "button_del_all_image"}, {frame->bpStopScan, "button_stop_scan"},
            {frame->bpSettingOK, "button_OK"},               {frame->bpConnect, "button_scanner_status"},
            {frame->bpGetStatus, "button_scan_status"},      {frame->bpApply, "button_apply"},
            {frame->bpProfileOK, "button_save"},             {frame->bpOutputOK, "button_OK"},
            {frame->bpOutputCancel, "button_cancel"},        {frame->bpGetLog, "button_scanner_log"},
        };
        // Only the normal bitmap is checked for these buttons.
        for (const auto& [button, base] : buttons) {
            EXPECT_TRUE(samePicture(button->GetBitmap(), picturePath(languagePicture(language, base)))) << base;
        }
        // The common pictures are not the switch's.
        EXPECT_TRUE(samePicture(frame->bpDeleteFormat->GetBitmap(), picturePath("Common/arrow_back.png")));
        // These arrow pictures live under Common and are the same in every language.
        EXPECT_TRUE(samePicture(frame->bpDelAllFormat->GetBitmap(), picturePath("Common/arrow_doubleback.png")));
        // The status picture stays the offline one, since no session is open and the switch does
        // not change it.
        EXPECT_TRUE(samePicture(frame->bmpScannerStatus->GetBitmap(), picturePath("Common/status_offline.png")));
    }
}

TEST_F(LanguageSwitchTest, TheSwitchRaisesNoControlEvents) {
    int events = 0;
    // Counts each event and reports its type and id as a failure. Skip lets any other handler
    // still run.
    auto count = [&events](wxEvent& event) {
        ++events;
        ADD_FAILURE() << "event " << event.GetEventType() << " from id " << event.GetId();
        event.Skip();
    };
    // ChLang is bound too, so even the language list must not echo an event when the switch resets
    // its selection.
    for (wxChoice* choice : {frame->ChLang, frame->ChAutoStart, frame->pdProfile, frame->pdColor, frame->pdDPI,
                             frame->pdSide, frame->pdBlankPage, frame->pdOutputFormat, frame->pdAutoBright,
                             frame->pdBinMode, frame->pdBS, frame->pdFB, frame->pdCDO, frame->pdBalMode}) {
        choice->Bind(wxEVT_CHOICE, count);
    }
    frame->LBFormat->Bind(wxEVT_LISTBOX, count);
    for (wxSlider* slider : {frame->slBSAgg, frame->slFBAgg, frame->slCDOAgg, frame->slBalAgg, frame->slBalRed,
                             frame->slBalBlue, frame->slBalGreen, frame->slContrast}) {
        slider->Bind(wxEVT_SLIDER, count);
        // Both slider event kinds are watched, since setting a value could surface as either.
        slider->Bind(wxEVT_SCROLL_CHANGED, count);
    }
    // The stored values differ from what the controls show, so the switch really changes
    // selections, which is when an event could be raised.
    g_lastprofile = 3;
    g_color = 2;
    g_slbalred = 20;
    // A token is highlighted, so refilling the list also clears an existing selection.
    frame->LBFormat->SetSelection(0);

    for (int language : {1, 2, 0}) {
        choose(language);
        // Events posted to the queue rather than sent directly would only arrive while the loop is
        // pumped, so each round gives them that chance.
        pumpEvents(50);
    }
    EXPECT_EQ(events, 0);
    // The last round chose English, and the profile choice follows g_lastprofile's 3.
    EXPECT_EQ(frame->ChLang->GetSelection(), 0);
    EXPECT_EQ(frame->pdProfile->GetSelection(), 3);
}

// The toolkit gives the token list the focus when the Output Option page is
// shown; the list must not report a selection then, or a token would be
// added behind the operator's back.
TEST_F(LanguageSwitchTest, ShowingTheOutputPageAfterASwitchChoosesNoToken) {
    choose(1);
    // Raising the frame and pumping lets focus and activation happen for real before the page
    // change.
    frame->Raise();
    pumpEvents(100);
    // Page 3 is Output Option, the page that holds the token list.
    frame->NBMain->SetSelection(3);
    pumpEvents(300);
    // Neither the format text nor the stored token list gained an entry while the page was shown.
    EXPECT_EQ(frame->mtxtFormat->GetValue(), "");
    EXPECT_TRUE(v_fileformat.empty());
}

TEST_F(LanguageSwitchTest, ChoosingTheShownLanguageRunsTheWholeSwitchAgain) {
    // With a session open, the switch is expected to fetch the configuration from the scanner.
    openSession();
    // Requests are counted from here, so only the switch's own fetches are measured.
    const std::size_t before = scanner.count("GET", "/api/session/configuration");
    // Changing the control does not touch the stored value; the ASSERT confirms g_autostart is
    // still 0.
    frame->ChAutoStart->SetSelection(1);
    frame->LBFormat->SetSelection(0);
    ASSERT_EQ(g_autostart, 0);

    // Choosing the language already shown still runs everything: one more fetch, the stored
    // auto-start restored, and the token highlight moved to 11.
    choose(0);
    EXPECT_EQ(scanner.count("GET", "/api/session/configuration"), before + 1);
    EXPECT_EQ(frame->ChAutoStart->GetSelection(), 0);
    EXPECT_EQ(frame->LBFormat->GetSelection(), 11);
    EXPECT_EQ(frame->lblSIPAdd->GetLabel(), "Scanner Name or IP Address");

    // A choice event without a selected item keeps the language and still
    // switches.
    frame->ChLang->SetSelection(wxNOT_FOUND);
    // The event's integer is left unset while the list shows no selection.
    wxCommandEvent none(wxEVT_CHOICE, frame->ChLang->GetId());
    frame->On_ChLang_Change(none);
    // The language is kept, the list is put back on it, and the configuration is fetched a second
    // time.
    EXPECT_EQ(g_language, 0);
    EXPECT_EQ(frame->ChLang->GetSelection(), 0);
    EXPECT_EQ(scanner.count("GET", "/api/session/configuration"), before + 2);
}

// Only an edited settings file can hold a language outside the three; the
// frame starts with no texts rather than failing, and a choice mends it.
class UnknownLanguageTest : public GuiTest {};

TEST_F(UnknownLanguageTest, AStoredLanguageOutsideTheThreeCopiesNothingUntilOneIsChosen) {
    // The settings file is written before the frame is created, so startup reads language 5.
    std::ofstream(testsupport::installRoot() + "app/JSON/lastsetting.json") << R"({"Language":5})";
    TestFrame* frame = TestFrame::create();
    // The out-of-range value is kept as read, not replaced by a default.
    EXPECT_EQ(g_language, 5);
    EXPECT_EQ(frame->ChLang->GetSelection(), wxNOT_FOUND);
    // Both a text and a picture path stay empty, so the startup copy wrote nothing for language 5.
    EXPECT_TRUE(ss_scanname_ip.empty());
    EXPECT_TRUE(si_scan.empty());
    EXPECT_EQ(frame->lblSIPAdd->GetLabel(), "");
    EXPECT_EQ(frame->NBMain->GetPageText(2), "");
    // The token list still has 12 items. Index 0 is an empty translated token, and index 11 is the
    // fixed "_".
    EXPECT_EQ(frame->LBFormat->GetCount(), 12u);
    EXPECT_EQ(frame->LBFormat->GetString(0), "");
    EXPECT_EQ(frame->LBFormat->GetString(11), "_");
    // The colour choice still has four items although their texts are empty.
    EXPECT_EQ(frame->pdColor->GetCount(), 4u);
    // No menu picture was loaded, since its path is empty.
    EXPECT_FALSE(frame->bmpScan.IsOk());
    // The buttons keep the pictures the form gave them.
    EXPECT_TRUE(frame->bpMyProfile->GetBitmap().IsOk());
    // Lets startup events settle before the language is chosen.
    pumpEvents(50);

    // This fixture has no choose() helper, so the operator's choice is made by hand in the same
    // way.
    frame->ChLang->SetSelection(1);
    wxCommandEvent event(wxEVT_CHOICE, frame->ChLang->GetId());
    frame->On_ChLang_Change(event);
    EXPECT_EQ(g_language, 1);
    EXPECT_EQ(frame->lblSIPAdd->GetLabel(), tableText("ss_scanname_ip", 1));
    // Choosing a real language loads the menu picture from the Traditional folder.
    EXPECT_TRUE(samePicture(frame->bmpScan, picturePath(languagePicture(1, "menu_scan"))));
}
