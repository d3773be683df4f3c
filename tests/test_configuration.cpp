// The scanner configuration: the bodies sent from the Profile and Scan
// pages, and the settings grid read back, against the scanner simulator.
#include "scanner/ConfigurationRecord.h"
#include "scanner/ScannerGlobals.h"
#include "settings/LangText.h"
#include "settings/SettingsGlobals.h"
#include "support/DialogTesting.h"
#include "support/EmbeddedScanner.h"
#include "support/ConfigurationExample.h"
#include "support/GuiTest.h"
#include "support/ScannerPresets.h"
#include "support/ScannerSimulator.h"
#include "support/SessionFixture.h"
#include "support/TestFrame.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <sys/stat.h>
#include <vector>

using nlohmann::json;
using testsupport::exampleChoices;
using testsupport::kExampleBody;

namespace {

// Requests are matched on this path alone. The full target also carries the SessionId query.
const char* const kConfigPath = "/api/session/configuration";

// This is true whenever stat succeeds on the path, whatever kind of entry it names.
bool fileExists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

// Each test opens session S-9 on the simulator. The fixture keeps the requests made while opening
// and then clears them, so each test counts only the requests it causes itself.
class ConfigTest : public SessionFixture {
protected:
    ConfigTest() : SessionFixture("S-9") {}

    void SetUp() override {
        SessionFixture::SetUp();
        openSession();
        if (HasFatalFailure()) return;
        // These are saved before the clear because the first test checks the PUT and the two GETs
        // that the session start made.
        sessionStart = scanner.requests();
        scanner.clearRequests();
    }

    // Each choice index or slider value is put into its own control. Nothing is sent here;
    // ApplyConfig reads the controls later.
    void showOnThePages(const ConfigurationChoices& c) {
        frame->ChAutoStart->SetSelection(c.autoStart);
        frame->pdDPI->SetSelection(c.dpi);
        frame->pdSide->SetSelection(c.scanningSide);
        frame->pdColor->SetSelection(c.color);
        frame->pdBlankPage->SetSelection(c.skillBlankPage);
        frame->pdOutputFormat->SetSelection(c.outputFormat);
        frame->pdAutoBright->SetSelection(c.colorAutoBrightness);
        frame->pdBinMode->SetSelection(c.binarizationMode);
        frame->slContrast->SetValue(c.binarizationContrast);
        frame->pdBS->SetSelection(c.backgroundSmoothing);
        frame->slBSAgg->SetValue(c.slBackgroundSmoothing);
        frame->pdFB->SetSelection(c.foregroundBoldness);
        frame->slFBAgg->SetValue(c.slForegroundBoldness);
        frame->pdCDO->SetSelection(c.colorDropOut);
        frame->slCDOAgg->SetValue(c.slColorDropOut);
        frame->pdBalMode->SetSelection(c.colorBalanceMode);
        frame->slBalAgg->SetValue(c.slBalAgress);
        frame->slBalRed->SetValue(c.slBalRed);
        frame->slBalGreen->SetValue(c.slBalGreen);
        frame->slBalBlue->SetValue(c.slBalBlue);
        frame->slMaxDocLength->SetValue(c.maxDocLength);
    }

    // The configuration requests since the last clear, as "PUT" / "GET".
    std::vector<std::string> configRequests() const {
        std::vector<std::string> methods;
        for (const auto& request : scanner.requests()) {
            // Matching on path rather than target means the SessionId query does not affect which
            // requests are counted.
            if (request.path == kConfigPath) {
                methods.push_back(request.method);
            }
        }
        return methods;
    }

    // The name and value columns are flattened row by row. Two snapshots therefore differ if any
    // cell or the number of rows changed.
    std::vector<wxString> gridCells() const {
        std::vector<wxString> cells;
        for (int row = 0; row < frame->gridSetting->GetNumberRows(); ++row) {
            for (int col = 0; col < 2; ++col) {
                cells.push_back(frame->gridSetting->GetCellValue(row, col));
            }
        }
        return cells;
    }

    // The sample answer with some members changed (null: removed).
    static std::string answerWith(const json& changes) {
        json answer = json::parse(testsupport::sampleConfiguration());
        for (const auto& [key, value] : changes.items()) {
            // For example, {"ColorBalanceRed", nullptr} removes that member from the answer, and
            // the grid then shows "null" in its row.
            if (value.is_null()) {
                answer["Configuration"].erase(key);
            } else {
                answer["Configuration"][key] = value;
            }
        }
        return answer.dump();
    }

    // This reply is used for every later GET of the configuration until it is replaced. The
    // default status is 200.
    void answerConfiguration(const std::string& body, int status = 200) {
        scanner.setReply("GET", kConfigPath, {status, "application/json", body});
    }

    std::vector<ScannerSimulator::Request> sessionStart;
};

}  // namespace

// At session start the profile is uploaded once and then read twice. The sample answer fills grid
// row 0 with a DPI of 300 and records "Images" as the output format.
TEST_F(ConfigTest, SessionStartSendsTheProfileWithoutABoxAndReadsItTwice) {
    std::vector<std::string> methods;
    for (const auto& request : sessionStart) {
        if (request.path == kConfigPath) {
            methods.push_back(request.method);
            EXPECT_EQ(request.target, "/api/session/configuration?SessionId=S-9");
        }
    }
    EXPECT_EQ(methods, (std::vector<std::string>{"PUT", "GET", "GET"}));
    EXPECT_EQ(frame->gridSetting->GetCellValue(0, 1), "300");
    EXPECT_EQ(g_scanneroutputformat, "Images");
}

TEST_F(ConfigTest, ApplySendsTheProfilePageAndConfirms) {
    showOnThePages(exampleChoices());
    // The answer's DPI of 200 differs from the sample's 300. Seeing 200 in grid row 0 therefore
    // proves that a read-back followed the upload.
    answerConfiguration(answerWith({{"DPI", 200}}));
    wxTEST_DIALOG(frame->On_Apply_Click(click), ExpectMessageBox("Configuration Data Sent", "info", wxOK));

    const auto puts = scanner.requests("PUT", kConfigPath);
    ASSERT_EQ(puts.size(), 1u);
    EXPECT_EQ(puts[0].target, "/api/session/configuration?SessionId=S-9");
    // The body must match the worked example byte for byte, including the order of its members.
    EXPECT_EQ(puts[0].body, kExampleBody);
    // Sent without a declared length.
    EXPECT_EQ(puts[0].header("Transfer-Encoding"), "chunked");
    EXPECT_FALSE(puts[0].hasHeader("Content-Length"));
    EXPECT_EQ(frame->mtxtConfigEcho->GetValue(), kExampleBody);
    // Read back after the upload.
    EXPECT_EQ(configRequests(), (std::vector<std::string>{"PUT", "GET"}));
    EXPECT_EQ(frame->gridSetting->GetCellValue(0, 1), "200");
}

// Every choice at another index than in the worked example and than its
// neighbours, so that no control can stand in for another one.
TEST_F(ConfigTest, ApplyTakesEveryMemberFromItsOwnControl) {
    ConfigurationChoices c;
    c.autoStart = 0;
    c.dpi = 1;
    c.scanningSide = 0;
    c.color = 1;
    c.skillBlankPage = 1;
    c.outputFormat = 1;
    c.colorAutoBrightness = 1;
    c.binarizationMode = 1;
    c.binarizationContrast = 33;
    c.backgroundSmoothing = 1;
    c.slBackgroundSmoothing = -4;
    c.foregroundBoldness = 2;
    c.slForegroundBoldness = -7;
    c.colorDropOut = 6;
    c.slColorDropOut = 9;
    c.colorBalanceMode = 2;
    c.slBalAgress = -2;
    c.slBalRed = 44;
    c.slBalGreen = -45;
    c.slBalBlue = 46;
    c.maxDocLength = 333;
    showOnThePages(c);
    // With false, a successful upload opens no confirmation box; failures still show an Error box,
    // as the output-format test expects. No wxTEST_DIALOG is needed here.
    frame->ApplyConfig(false);
    // Members appear in sorted key order, the order json::dump gives; the row checks below rely on
    // this. The indexes map as follows: dpi 1 gives 200, color 1 gives "Gray", outputFormat 1
    // gives the PDF-plus-TIF word and colorDropOut 6 gives "Predominant". A mode of "None" or
    // "Automatic" leaves out its aggressiveness. Balance mode "AutomaticAdvanced" sends its
    // aggressiveness but no red, green or blue values.
    const std::string body =
        R"({"Configuration":{"AutoStart":0,"BackgroundSmoothingMode":"Automatic","BinarizationMode":"None",)"
        R"("ColorAutoBrightnessMode":"Automatic","ColorBalanceAggressiveness":-2,)"
        R"("ColorBalanceMode":"AutomaticAdvanced","ColorDropOut":"Predominant","ColorDropOutAggressiveness":9,)"
        R"("ColorMode":"Gray","DPI":200,"ForegroundBoldnessAggressiveness":-7,)"
        R"("ForegroundBoldnessMode":"AutomaticAdvanced","MaxDocumentLength":333,)"
        R"("OutputType":"SinglePageColorPDFPlus2TIFs","ScanSide":"Duplex","SkipBlankPages":1}})";
    // Exactly one PUT is expected, because the fixture cleared the session start's requests.
    const auto puts = scanner.requests("PUT", kConfigPath);
    ASSERT_EQ(puts.size(), 1u);
    EXPECT_EQ(puts[0].body, body);
    EXPECT_EQ(frame->mtxtConfigEcho->GetValue(), body);


    // From the worked example, one control changed at a time: only its own
    // members change.
    struct Row {
        const char* control;
        std::function<void()> change;
        // Each member given here is set to its new value in the expected body; a null member is
        // erased from it.
        json members;  // the new values; null: no longer sent
    };
    // Two rows expect no change at all: the slFBAgg and slBalAgg rows. In the example those modes
    // are in a state that does not send the slider's value. Switching pdFB to index 2 brings the
    // aggressiveness of 7 into the body. Switching pdBalMode to index 2 sends an aggressiveness of
    // 1 and drops the three colour values.
    const Row rows[] = {
        {"ChAutoStart", [&] { frame->ChAutoStart->SetSelection(0); }, {{"AutoStart", 0}}},
        {"pdDPI", [&] { frame->pdDPI->SetSelection(1); }, {{"DPI", 200}}},
        {"pdSide", [&] { frame->pdSide->SetSelection(0); }, {{"ScanSide", "Duplex"}}},
        {"pdColor", [&] { frame->pdColor->SetSelection(2); }, {{"ColorMode", "BW"}}},
        {"pdBlankPage", [&] { frame->pdBlankPage->SetSelection(1); }, {{"SkipBlankPages", 1}}},
        {"pdOutputFormat", [&] { frame->pdOutputFormat->SetSelection(1); },
         {{"OutputType", "SinglePageColorPDFPlus2TIFs"}}},
        {"pdAutoBright", [&] { frame->pdAutoBright->SetSelection(1); }, {{"ColorAutoBrightnessMode", "Automatic"}}},
        {"pdBinMode", [&] { frame->pdBinMode->SetSelection(1); },
         {{"BinarizationMode", "None"}, {"BinarizationContrast", nullptr}}},
        {"slContrast", [&] { frame->slContrast->SetValue(17); }, {{"BinarizationContrast", 17}}},
        {"pdBS", [&] { frame->pdBS->SetSelection(1); },
         {{"BackgroundSmoothingMode", "Automatic"}, {"BackgroundSmoothingAggressiveness", nullptr}}},
        {"slBSAgg", [&] { frame->slBSAgg->SetValue(-6); }, {{"BackgroundSmoothingAggressiveness", -6}}},
        {"pdFB", [&] { frame->pdFB->SetSelection(2); },
         {{"ForegroundBoldnessMode", "AutomaticAdvanced"}, {"ForegroundBoldnessAggressiveness", 7}}},
        {"slFBAgg while its mode is off", [&] { frame->slFBAgg->SetValue(-8); }, json::object()},
        {"pdCDO", [&] { frame->pdCDO->SetSelection(7); }, {{"ColorDropOut", "Multiple"}}},
        {"slCDOAgg", [&] { frame->slCDOAgg->SetValue(8); }, {{"ColorDropOutAggressiveness", 8}}},
        {"pdBalMode", [&] { frame->pdBalMode->SetSelection(2); },
         {{"ColorBalanceMode", "AutomaticAdvanced"}, {"ColorBalanceAggressiveness", 1}, {"ColorBalanceRed", nullptr},
          {"ColorBalanceGreen", nullptr}, {"ColorBalanceBlue", nullptr}}},
        {"slBalAgg while the balance is manual", [&] { frame->slBalAgg->SetValue(-1); }, json::object()},
        {"slBalRed", [&] { frame->slBalRed->SetValue(21); }, {{"ColorBalanceRed", 21}}},
        {"slBalGreen", [&] { frame->slBalGreen->SetValue(-22); }, {{"ColorBalanceGreen", -22}}},
        {"slBalBlue", [&] { frame->slBalBlue->SetValue(23); }, {{"ColorBalanceBlue", 23}}},
        {"slMaxDocLength", [&] { frame->slMaxDocLength->SetValue(250); }, {{"MaxDocumentLength", 250}}},
    };
    // For each row: restore the example, change one control, then patch the parsed example body
    // member by member.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.control);
        showOnThePages(exampleChoices());
        row.change();
        json expected = json::parse(kExampleBody);
        for (const auto& [member, value] : row.members.items()) {
            if (value.is_null())
                expected["Configuration"].erase(member);
            else
                expected["Configuration"][member] = value;
        }
        // Requests are cleared per row, so sent holds only this row's upload.
        scanner.clearRequests();
        frame->ApplyConfig(false);
        const auto sent = scanner.requests("PUT", kConfigPath);
        ASSERT_EQ(sent.size(), 1u);
        // This compares strings, so it holds only while the sent body keeps dump's sorted key
        // order.
        EXPECT_EQ(sent[0].body, expected.dump());
    }
}

// After every upload the scanner answered, whatever its status, the grid
// is read back and the output-format rule applied; after one it never got,
// neither.
TEST_F(ConfigTest, TheOutputFormatRuleFollowsEveryAnsweredUpload) {
    struct Case {
        const char* what;
        // The fifth field of a Reply is the drop flag; with it set, the simulator never answers
        // the upload.
        ScannerSimulator::Reply reply;
        bool answered;
    };
    const Case cases[] = {
        {"accepted", {200, "application/json", "{}"}, true},
        {"refused", {405, "application/json", "Invalid setting"}, true},
        {"refused otherwise", {520, "application/json", "{}"}, true},
        {"no answer", {200, "application/json", "", 0, true}, false},
    };
    // Every read-back reports the PDF-plus-TIF output type, so each read-back records "PDF".
    answerConfiguration(answerWith({{"OutputType", "SinglePageColorPDFPlus2TIFs"}}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // PDF chosen on the page, but the rule not applied yet.
        frame->pdOutputFormat->SetSelection(1);
        frame->pdColor->SetSelection(0);
        frame->pdColor->Enable();
        frame->pdBlankPage->SetSelection(1);
        frame->pdBlankPage->Enable();
        frame->bpDelete1Image->Enable();
        g_scanneroutputformat = "Images";
        scanner.setReply("PUT", kConfigPath, c.reply);
        scanner.clearRequests();
        // Both a dropped upload and a refused status show an Error box. A 200 status shows none,
        // since false is passed.
        if (c.reply.drop) {
            wxTEST_DIALOG(frame->ApplyConfig(false), ExpectMessageBoxCaption("Error", wxOK | wxICON_ERROR));
        } else if (c.reply.status == 200) {
            frame->ApplyConfig(false);
        } else {
            wxTEST_DIALOG(frame->ApplyConfig(false), ExpectMessageBoxCaption("Error", wxOK | wxICON_ERROR));
        }
        EXPECT_EQ(configRequests(), c.answered ? (std::vector<std::string>{"PUT", "GET"})
                                               : (std::vector<std::string>{"PUT"}));
        EXPECT_EQ(g_scanneroutputformat, c.answered ? "PDF" : "Images");
        // When the read-back runs, the rule moves color to index 3 and blank page to index 0 and
        // disables both. With no answer, all the controls keep the state set above.
        EXPECT_EQ(frame->pdColor->GetSelection(), c.answered ? 3 : 0);
        EXPECT_EQ(frame->pdColor->IsEnabled(), !c.answered);
        EXPECT_EQ(frame->pdBlankPage->GetSelection(), c.answered ? 0 : 1);
        EXPECT_EQ(frame->pdBlankPage->IsEnabled(), !c.answered);
        // The rule read the output type this read-back recorded.
        EXPECT_EQ(frame->bpDelete1Image->IsEnabled(), !c.answered);
    }
}

// A 405 answer shows a box whose text comes from the status. Its raw body is kept in
// g_http405response, and the configuration is still read back.
TEST_F(ConfigTest, RefusedApplyKeepsTheAnswerForThe405TextAndStillReads) {
    const std::string refusal = R"({"Message":"Fix error first. Invalid setting: DPI"})";
    scanner.setReply("PUT", kConfigPath, {405, "application/json", refusal});
    answerConfiguration(answerWith({{"DPI", 200}}));
    wxTEST_DIALOG(frame->On_Apply_Click(click),
                  ExpectMessageBox("Invalid Setting (405)", "Error", wxOK | wxICON_ERROR));
    EXPECT_EQ(g_http405response, refusal);
    EXPECT_EQ(configRequests(), (std::vector<std::string>{"PUT", "GET"}));
    EXPECT_EQ(frame->gridSetting->GetCellValue(0, 1), "200");

    // Other refusals go through the same status texts; an accepted upload
    // keeps the last refusal.
    scanner.setReply("PUT", kConfigPath, {406, "application/json", "{}"});
    // A 406 also replaces g_http405response, here with "{}", even though the status is not 405.
    wxTEST_DIALOG(frame->ApplyConfig(false),
                  ExpectMessageBox("Parameter invalid (406)", "Error", wxOK | wxICON_ERROR));
    EXPECT_EQ(g_http405response, "{}");
    // A 200 answer with a non-JSON body counts as accepted and leaves the last refusal text in
    // place.
    scanner.setReply("PUT", kConfigPath, {200, "application/json", "ignored, not JSON"});
    frame->ApplyConfig(false);
    EXPECT_EQ(g_http405response, "{}");
}

// The profile file is deleted first. Its presence after Apply shows that the file is written even
// when the upload cannot reach the scanner.
TEST_F(ConfigTest, UnreachableScannerOnApply) {
    const std::vector<wxString> before = gridCells();
    std::remove(s_jsonprofiles.c_str());
    // closedPort gives a port with no listener, so the connection fails.
    s_ipaddress = "127.0.0.1:" + std::to_string(ScannerSimulator::closedPort());
    showOnThePages(exampleChoices());

    // One box: no read-back follows a failed upload.
    wxTEST_DIALOG(frame->On_Apply_Click(click), ExpectMessageBoxCaption("Error", wxOK | wxICON_ERROR));
    EXPECT_TRUE(fileExists(s_jsonprofiles));
    EXPECT_EQ(frame->mtxtConfigEcho->GetValue(), kExampleBody);
    EXPECT_EQ(gridCells(), before);
    s_ipaddress = scanner.address();  // for the status timer until teardown
}

// The Scan page's OK sends only AutoStart and MaxDocumentLength. Unlike Apply, it leaves
// mtxtConfigEcho as it was. Grid row 20 holds the maximum document length.
TEST_F(ConfigTest, ScanPageSettingsOK) {
    frame->ChAutoStart->SetSelection(1);
    frame->slMaxDocLength->SetValue(200);
    frame->mtxtConfigEcho->SetValue("earlier body");
    answerConfiguration(answerWith({{"MaxDocumentLength", 200}}));
    wxTEST_DIALOG(frame->On_SettingOK_Click(click), ExpectMessageBox("Configuration Data Sent", "info", wxOK));
    const auto puts = scanner.requests("PUT", kConfigPath);
    ASSERT_EQ(puts.size(), 1u);
    EXPECT_EQ(puts[0].body, R"({"Configuration":{"AutoStart":1,"MaxDocumentLength":200}})");
    EXPECT_EQ(puts[0].target, "/api/session/configuration?SessionId=S-9");
    EXPECT_EQ(configRequests(), (std::vector<std::string>{"PUT", "GET"}));
    EXPECT_EQ(frame->gridSetting->GetCellValue(20, 1), "200");
    EXPECT_EQ(frame->mtxtConfigEcho->GetValue(), "earlier body");

    // Refused: the 405 text from this answer, and still read back.
    scanner.clearRequests();
    // The 405 box text depends on the answer body. The earlier "Invalid setting" body gave
    // "Invalid Setting (405)"; this body gives "Scanning Already Active (405)".
    scanner.setReply("PUT", kConfigPath, {405, "application/json", "Scanning already Active"});
    wxTEST_DIALOG(frame->On_SettingOK_Click(click),
                  ExpectMessageBox("Scanning Already Active (405)", "Error", wxOK | wxICON_ERROR));
    EXPECT_EQ(g_http405response, "Scanning already Active");
    EXPECT_EQ(configRequests(), (std::vector<std::string>{"PUT", "GET"}));

    // Unreachable: the library's text, nothing read back.
    s_ipaddress = "127.0.0.1:" + std::to_string(ScannerSimulator::closedPort());
    wxTEST_DIALOG(frame->On_SettingOK_Click(click), ExpectMessageBoxCaption("Error", wxOK | wxICON_ERROR));
    // A failed connection does not touch the last refusal text.
    EXPECT_EQ(g_http405response, "Scanning already Active");
    s_ipaddress = scanner.address();
}

// A small embedded server never answers "Expect: 100-continue"; a client
// that asks for it waits a second before every upload's body.
TEST_F(GuiTest, EveryUploadGoesOutAtOnceToAScannerThatNeverSendsContinue) {
    // This test has its own frame and an embedded server for session E-4, not the S-9 simulator
    // fixture.
    EmbeddedScanner embedded("E-4");
    TestFrame* window = TestFrame::create();
    testsupport::startSession(window, embedded.address());
    ASSERT_TRUE(b_connected);
    wxCommandEvent press(wxEVT_BUTTON);
    // The body sent at session start is taken from the echo box. Apply then sends the same body,
    // because no control has changed in between.
    const std::string sessionBody = testsupport::utf8(window->mtxtConfigEcho->GetValue());
    wxTEST_DIALOG(window->On_Apply_Click(press), ExpectMessageBox("Configuration Data Sent", "info", wxOK));
    window->ChAutoStart->SetSelection(1);
    window->slMaxDocLength->SetValue(90);
    wxTEST_DIALOG(window->On_SettingOK_Click(press), ExpectMessageBox("Configuration Data Sent", "info", wxOK));

    const auto puts = embedded.requests("PUT", kConfigPath);
    // Three uploads are expected: one at session start, one from Apply and one from the Scan
    // page's OK.
    ASSERT_EQ(puts.size(), 3u);
    EXPECT_EQ(puts[0].body, sessionBody);
    EXPECT_EQ(puts[1].body, sessionBody);
    EXPECT_EQ(puts[2].body, R"({"Configuration":{"AutoStart":1,"MaxDocumentLength":90}})");
    for (const auto& put : puts) {
        EXPECT_EQ(put.target, "/api/session/configuration?SessionId=E-4");
        EXPECT_FALSE(put.hasHeader("Expect")) << put.header("Expect");
        EXPECT_TRUE(put.chunked);
        EXPECT_FALSE(put.hasHeader("Content-Length"));
        // The body follows its head, not the library's one-second wait.
        EXPECT_LT(put.bodyWaitMs, put.kNoContinueWaitMs);
    }
    EXPECT_EQ(window->gridSetting->GetCellValue(0, 1), "300");
}

TEST_F(ConfigTest, GridShowsEveryRowOfTheAnswer) {
    // The answer mixes member types on purpose. Numbers appear as their JSON text, so 1.5 shows as
    // "1.5", a string number shows with its quotes, and an absent member shows "null". Protocol
    // words are shown through their display texts instead.
    answerConfiguration(answerWith({{"SkipBlankPages", 0},
                                    {"AutoStart", 1},
                                    {"ColorBalanceRed", nullptr},
                                    {"DPI", 300},
                                    {"ScanSide", "Duplex"},
                                    {"ColorMode", "Gray"},
                                    {"ColorDropOut", "OrangeAndRed"},
                                    {"ColorDropOutAggressiveness", -3},
                                    {"OutputType", "SinglePageColorPDFPlus2TIFs"},
                                    {"ColorAutoBrightnessMode", "Automatic"},
                                    {"ColorBalanceMode", "Manual"},
                                    {"ColorBalanceAggressiveness", 2},
                                    {"ColorBalanceGreen", -50},
                                    {"ColorBalanceBlue", 1.5},
                                    {"ForegroundBoldnessMode", "AutomaticAdvanced"},
                                    {"ForegroundBoldnessAggressiveness", "7"},
                                    {"BackgroundSmoothingMode", "Predominant"},
                                    {"BackgroundSmoothingAggressiveness", 10},
                                    {"BinarizationMode", "Thresholding"},
                                    {"BinarizationContrast", -20},
                                    {"MaxDocumentLength", 400}}));
    // A 200 answer that can be read opens no box, which is why this call is not wrapped.
    frame->GetConfig();
    const std::pair<const char*, const char*> rows[] = {
        {"DPI", "300"},
        {"Scanning Side", "Duplex"},
        {"Color Mode", "Gray"},
        {"Skip Blank Page", "No"},
        {"Auto Start", "Yes"},
        {"Color Drop Out", "Orange And Red"},
        {"Aggressiveness", "-3"},
        {"Output Format", "ColorPDF/Tiff"},
        {"Color Auto Brightness", "Automatic"},
        {"Color Balance Mode", "Manual"},
        {"Color Balance Aggressive", "2"},
        {"Color Balance Red", "null"},
        {"Color Balance Green", "-50"},
        {"Color Balance Blue", "1.5"},
        {"Foreground Boldness", "Automatic (Advanced)"},
        {"Foreground Aggressivenes", "\"7\""},
        {"Background Smoothing", "Predominant"},  // the word's text, whatever the row
        {"Background Smoothing Aggressiveness", "10"},
        {"Binarization Mode", ""},                // a word with no text
        {"Binarization Contrast", "-20"},
        {"Max Doc. Length", "400"},
    };
    // There are always 21 rows in a fixed order, whatever order the members have in the answer.
    ASSERT_EQ(frame->gridSetting->GetNumberRows(), 21);
    for (int row = 0; row < 21; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(frame->gridSetting->GetCellValue(row, 0), rows[row].first);
        EXPECT_EQ(frame->gridSetting->GetCellValue(row, 1), rows[row].second);
    }
    EXPECT_EQ(g_scanneroutputformat, "PDF");
}

TEST_F(ConfigTest, YesNoRows) {
    // Only a numeric zero, such as 0 or 0.0, gives "No". Any other present value gives "Yes",
    // including -1, the string "0" and false. Rows 3 and 4 are Skip Blank Page and Auto Start.
    const std::pair<json, const char*> cases[] = {
        {0, "No"}, {0.0, "No"}, {1, "Yes"}, {7, "Yes"}, {-1, "Yes"}, {"0", "Yes"}, {false, "Yes"},
        // Absent: no "Yes" the scanner never said.
        {nullptr, "null"},
    };
    for (const auto& [value, text] : cases) {
        SCOPED_TRACE(value.dump());
        answerConfiguration(answerWith({{"SkipBlankPages", value}, {"AutoStart", value}}));
        frame->GetConfig();
        EXPECT_EQ(frame->gridSetting->GetCellValue(3, 1), text);
        EXPECT_EQ(frame->gridSetting->GetCellValue(4, 1), text);
    }
}

TEST_F(ConfigTest, GridFollowsTheLanguageOfEachRead) {
    // Members not set here keep the sample answer's values. These values show as "0" for the
    // aggressiveness and colour values and "140" for the maximum length.
    answerConfiguration(answerWith({{"ScanSide", "Duplex"},
                                    {"ColorMode", "Gray"},
                                    {"AutoStart", 1},
                                    {"ColorDropOut", "OrangeAndRed"},
                                    {"OutputType", "SinglePageColorPDFPlus2TIFs"},
                                    {"ColorAutoBrightnessMode", "Automatic"},
                                    {"ColorBalanceMode", "Manual"},
                                    {"ForegroundBoldnessMode", "AutomaticAdvanced"},
                                    {"BinarizationMode", "iThresholding"}}));
    // The switch itself reads the configuration again while connected.
    frame->ChLang->SetSelection(2);
    // The event carries ChLang's id, matching what the handler would get from a real choice.
    wxCommandEvent choice(wxEVT_CHOICE, frame->ChLang->GetId());
    frame->On_ChLang_Change(choice);
    const std::pair<const char*, const char*> simplified[] = {
        {"DPI", "300"},
        {"扫描面", "双面"},
        {"选择影像颜色", "灰度"},
        {"去除空白页", "不"},
        {"自动开始", "确定"},
        {"褪色", "橙色和红色"},
        {"优化", "0"},
        {"输出格式", "彩色PDF加单页Tiff"},
        {"彩色自动亮度", "自动"},
        {"颜色平衡", "手动"},
        {"色彩平衡优化", "0"},
        {"色彩平衡红色", "0"},
        {"色彩平衡绿色", "0"},
        {"色彩平衡蓝色", "0"},
        {"前景加粗", "自动（高级）"},
        {"前景优化", "0"},
        {"背景柔顺", "不加效果"},
        {"背景平滑优化", "0"},
        {"深浅模式", "iThresholding"},
        {"二進化模式对比", "0"},
        {"纸张最长长度(mm)", "140"},
    };
    for (int row = 0; row < 21; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(frame->gridSetting->GetCellValue(row, 0), wxString::FromUTF8(simplified[row].first));
        EXPECT_EQ(frame->gridSetting->GetCellValue(row, 1), wxString::FromUTF8(simplified[row].second));
    }

    // Cells keep the language of their read until the next one.
    CopyLanguage(0);
    // CopyLanguage alone does not rewrite the cells. Only the next GetConfig fills them in the new
    // language.
    EXPECT_EQ(frame->gridSetting->GetCellValue(1, 0), wxString::FromUTF8("扫描面"));
    frame->GetConfig();
    EXPECT_EQ(frame->gridSetting->GetCellValue(1, 0), "Scanning Side");
    EXPECT_EQ(frame->gridSetting->GetCellValue(1, 1), "Duplex");
    EXPECT_EQ(frame->gridSetting->GetCellValue(14, 1), "Automatic (Advanced)");
}

TEST_F(ConfigTest, AnAnswerTheGridCannotShowChangesNothing) {
    // The answer is either taken whole or not at all. Failing cases include a body that is not an
    // object, a Configuration that is not an object, a wrong key, a missing or non-string
    // BinarizationMode, an array for ScanSide and trailing text. In contrast, a missing
    // ColorBalanceRed was accepted and shown as "null".
    const std::vector<wxString> before = gridCells();
    ASSERT_EQ(g_scanneroutputformat, "Images");
    // Each would record "PDF" if any of it were taken.
    const std::string pdf = R"("OutputType":"SinglePageColorPDFPlus2TIFs")";
    const std::string bodies[] = {
        "not json",
        "[1,2]",
        R"({"Configuration":[]})",
        R"({"Configuration":"Images"})",
        R"({"Config":{)" + pdf + "}}",
        answerWith({{"OutputType", "SinglePageColorPDFPlus2TIFs"}, {"BinarizationMode", nullptr}}),
        answerWith({{"OutputType", "SinglePageColorPDFPlus2TIFs"}, {"BinarizationMode", 1}}),
        answerWith({{"OutputType", "SinglePageColorPDFPlus2TIFs"}, {"ScanSide", json::array({"Duplex"})}}),
        answerWith({{"OutputType", "SinglePageColorPDFPlus2TIFs"}}) + "//",
    };
    for (const std::string& body : bodies) {
        SCOPED_TRACE(body);
        answerConfiguration(body);
        wxTEST_DIALOG(frame->GetConfig(),
                      ExpectMessageBox("The scanner sent an answer that cannot be read", "Error", wxOK | wxICON_ERROR));
        EXPECT_EQ(gridCells(), before);
        EXPECT_EQ(g_scanneroutputformat, "Images");
    }

    // A 404 status gives the box text "Image(s) Deleted" from the status texts, and nothing from
    // the body is taken.
    answerConfiguration(answerWith({{"OutputType", "SinglePageColorPDFPlus2TIFs"}}), 404);
    wxTEST_DIALOG(frame->GetConfig(), ExpectMessageBox("Image(s) Deleted", "Error", wxOK | wxICON_ERROR));
    // A GET with no answer shows the library's error text in an Error box.
    scanner.setReply("GET", kConfigPath, {200, "application/json", "", 0, true});
    wxTEST_DIALOG(frame->GetConfig(), ExpectMessageBoxCaption("Error", wxOK | wxICON_ERROR));
    EXPECT_EQ(gridCells(), before);
    EXPECT_EQ(g_scanneroutputformat, "Images");
}
