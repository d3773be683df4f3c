// URLs, the request procedure and the texts for HTTP statuses.
#include "scanner/OutputFiles.h"
#include "scanner/Request.h"
#include "scanner/ScannerGlobals.h"
#include "scanner/ReportTexts.h"
#include "settings/SettingsGlobals.h"
#include "settings/LangText.h"
#include "support/DialogTesting.h"
#include "support/EmbeddedScanner.h"
#include "support/GuiTest.h"
#include "support/LogCapture.h"
#include "support/ScannerPresets.h"
#include "support/ScannerSimulator.h"
#include "support/SessionFixture.h"
#include "support/TestFrame.h"
#include "support/TestRoot.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>

using scanner::imagePath;
using scanner::pageUrl;
using scanner::scannerUrl;
using scanner::sessionUrl;

// Through the frame: a page and the log that come slowly, a byte at a time
// and longer in all than a status read may take, arrive whole; a status
// read from the same scanner is given up at its limit.
TEST_F(GuiTest, SlowPagesAndLogsArriveWholeWhereAStatusReadIsGivenUp) {
    EmbeddedScanner scanner("E-2");
    TestFrame* frame = TestFrame::create();
    // The session opens within the usual limits; on a busy machine one of
    // its requests may take longer than the short limit below.
    testsupport::startSession(frame, scanner.address());
    ASSERT_TRUE(b_connected);
    wxCommandEvent click(wxEVT_BUTTON);
    scanner::requestLimits().statusMs = 300;
    scanner::requestLimits().transferStallSeconds = 1;

    const std::string page = "\xff\xd8 slow page \xff\xd9";
    scanner.answer("GET", "/api/session/image/1", {200, page, 0, false, 50, "image/jpeg"});
    g_filelocation = testsupport::installRoot() + "app";
    s_gfilename = "slow";
    int number = 1;
    std::string url = pageUrl(s_ipaddress, 1, frame->mtxtSSessionId->GetValue());
    frame->Getoneimage(number, url);
    std::ifstream stored(output::targetPath(g_filelocation, "slow", "jpeg"), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(stored), {}), page);

    scanner.answer("GET", "/api/session", {200, testsupport::scanStatusAnswer(1), 0, false, 50});
    wxTEST_DIALOG(frame->GetScanStatus(), ExpectMessageBox("Timeout was reached", "Error", wxOK | wxICON_ERROR));

    scanner.answer("GET", "/api/scanner/log", {200, "first line\nsecond\n", 0, false, 30, "text/plain"});
    wxTEST_DIALOG(frame->On_bpGetLog_Clicked(click),
                  ExpectMessageBox("The current Session will End, Continue?", "info",
                                   wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, wxID_YES));
    EXPECT_EQ(frame->stcLog->GetText(), "first line\nsecond\n");
}

// The one box every status other than 200 is reported in, through the
// frame: each listed status's text in the current language, the stored
// refusal choosing the 405 text, caption and icon of an error.
class StatusBoxTest : public GuiTest {};

TEST_F(StatusBoxTest, EveryStatusShowsItsTextUnderTheCurrentErrorCaption) {
    TestFrame* frame = TestFrame::create();
    struct Case {
        long status;
        const char* refusal;  // g_http405response
        const char* english;
        const char* traditional;
    };
    const Case cases[] = {
        {400, "", "Bad Request (400)", "錯誤的請求 (400)"},
        {403, "", "Forbidden (403)", "禁止存取 (403)"},
        {404, "", "Image(s) Deleted", "圖像已刪除"},
        {420, "", "Image(s) Deleted", "圖像已刪除"},
        {405, "", "Method not allowed (405)", "不允許的方法 (405)"},
        {405, "Invalid setting: DPI", "Invalid Setting (405)", "無效的設定 (405)"},
        {405, "Session must be open", "Session must first be created (405)", "必須首先創建連線 (405)"},
        {405, "Scanning already Active", "Scanning Already Active (405)", "掃描已在進行中 (405)"},
        {405, "Fix error E7", "Fix error before scan can start (405)", "必須先修正錯誤才能開始掃描 (405)"},
        {406, "Invalid setting", "Parameter invalid (406)", "參數無效 (406)"},
        {408, "", "Scanner Waking Up Click One more time/Request Timeout (408)",
         "掃描器正在喚醒，請再按一次/請求逾時 (408)"},
        {423, "", "Locked (423)", "已鎖定 (423)"},
        {520, "", "Unknown Error (520)", "未知錯誤 (520)"},
        {500, "", "", ""},
        {401, "", "", ""},
    };
    for (int language : {0, 1}) {
        frame->ChLang->SetSelection(language);
        wxCommandEvent choice(wxEVT_CHOICE, frame->ChLang->GetId());
        frame->On_ChLang_Change(choice);
        const wxString caption = language == 0 ? wxString("Error") : wxString::FromUTF8("錯誤");
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.status) + " " + c.refusal + " in language " + std::to_string(language));
            g_http405response = c.refusal;
            const char* text = language == 0 ? c.english : c.traditional;
            wxTEST_DIALOG(frame->displayhttpcode(c.status),
                          ExpectMessageBox(wxString::FromUTF8(text), caption, wxOK | wxICON_ERROR));
        }
    }
    // The companion that picks the 405 text, on the body it is given.
    EXPECT_EQ(frame->return405msg("{\"Message\":\"Scanning already Active\"}"),
              wxString::FromUTF8("掃描已在進行中 (405)"));
    EXPECT_EQ(frame->return405msg("invalid setting"), wxString::FromUTF8("不允許的方法 (405)"));
}

// A scanner may answer a read with a redirect: every read follows it to
// the answer, but a page fetched into the output folder does not (its 302
// is reported like any other status).
TEST_F(GuiTest, ReadsFollowRedirectsAndThePageFetchDoesNot) {
    ScannerSimulator scanner;
    TestFrame* frame = testsupport::frameInSession(scanner, "R-1");
    ASSERT_TRUE(b_connected);
    wxCommandEvent click(wxEVT_BUTTON);

    const auto moved = [&](const std::string& method, const std::string& path, ScannerSimulator::Reply answer) {
        scanner.setRedirect(method, path, "/moved" + path);
        scanner.setReply("GET", "/moved" + path, std::move(answer));
    };
    const std::string page1 = pageUrl(s_ipaddress, 1, "R-1");

    moved("GET", "/api/scanner/status",
          {200, "application/json", R"({"Status":{"ScannerState":"Warming","Mdl":"Moved-9"}})"});
    frame->GetScannerStatus();
    EXPECT_EQ(frame->mtxtScannerName->GetValue(), "Moved-9");

    moved("GET", "/api/session", {200, "application/json", testsupport::scanStatusAnswer(4, "Moved state")});
    EXPECT_TRUE(frame->GetScanStatus());
    EXPECT_EQ(g_imagescanned, 4);
    frame->mtxtImagesScanned->SetValue("");
    frame->On_GetStatus_Click(click);
    EXPECT_EQ(frame->mtxtImagesScanned->GetValue(), "4");
    frame->mtxtStatus->SetValue("");
    frame->GetSession();
    EXPECT_EQ(frame->mtxtStatus->GetValue(), "Moved state");

    moved("GET", "/api/session/configuration", {200, "application/json", testsupport::sampleConfiguration()});
    frame->gridSetting->SetCellValue(0, 1, "");
    frame->GetConfig();
    EXPECT_NE(frame->gridSetting->GetCellValue(0, 1), "");

    // Followed, the page is a PDF the viewer cannot show.
    moved("GET", "/api/session/image/1", {200, "application/pdf", "%PDF-1.4"});
    int page = 1;
    std::string url = page1;
    wxTEST_DIALOG(frame->Getoneimageview(page, url),
                  ExpectMessageBox("PDF file cannot be display", "Error", wxOK | wxICON_ERROR));
    scanner.clearRequests();
    g_filelocation = testsupport::installRoot() + "app";
    s_gfilename = "moved";
    url = page1;
    wxTEST_DIALOG(frame->Getoneimage(page, url), ExpectMessageBox("", "Error", wxOK | wxICON_ERROR));
    EXPECT_EQ(scanner.count("GET", "/moved/api/session/image/1"), 0u);

    moved("GET", "/api/scanner/log", {200, "text/plain", "moved log\n"});
    wxTEST_DIALOG(frame->On_bpGetLog_Clicked(click),
                  ExpectMessageBox("The current Session will End, Continue?", "info",
                                   wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, wxID_YES));
    EXPECT_EQ(frame->stcLog->GetText(), "moved log\n");
}

// Every transport failure is shown under the current language's caption,
// but the keep-alive's, which stays English.
TEST_F(GuiTest, TransportFailureBoxesCarryTheCurrentLanguagesCaption) {
    ScannerSimulator scanner;
    TestFrame* frame = testsupport::frameInSession(scanner, "T-1");
    ASSERT_TRUE(b_connected);
    wxCommandEvent click(wxEVT_BUTTON);
    frame->ChLang->SetSelection(1);
    wxCommandEvent choice(wxEVT_CHOICE, frame->ChLang->GetId());
    frame->On_ChLang_Change(choice);

    const std::string closed = "127.0.0.1:" + std::to_string(ScannerSimulator::closedPort());
    s_ipaddress = closed;
    frame->CIpAdd->SetValue(closed);  // the scanner status before Start Scan only logs
    g_filelocation = testsupport::installRoot() + "app";
    s_gfilename = "page";
    const std::string page1 = pageUrl(closed, 1, "T-1");
    int page = 1;
    std::string url;
    testsupport::LogCapture log;
    const wxString translated = wxString::FromUTF8("錯誤");
    const std::pair<const char*, std::function<void()>> operations[] = {
        {"scan status", [&] { frame->GetScanStatus(); }},
        {"hidden status button", [&] { frame->On_GetStatus_Click(click); }},
        {"start scan", [&] { frame->On_StartScan_Click(click); }},
        {"configuration read", [&] { frame->GetConfig(); }},
        {"configuration upload", [&] { frame->ApplyConfig(false); }},
        {"scan page settings", [&] { frame->On_SettingOK_Click(click); }},
        {"page fetch", [&] { url = page1; frame->Getoneimage(page, url); }},
        {"page view", [&] { url = page1; frame->Getoneimageview(page, url); }},
        {"page delete", [&] { url = page1; frame->Deloneimage(page, url); }},
    };
    for (const auto& operation : operations) {
        SCOPED_TRACE(operation.first);
        wxTEST_DIALOG(operation.second(),
                      ExpectMessageBox("Couldn't connect to server", translated, wxOK | wxICON_ERROR));
    }
    wxTEST_DIALOG(frame->GetSession(), ExpectMessageBox("Couldn't connect to server", "Error", wxOK | wxICON_ERROR));

    // The log: the end of the session fails, then the log's own request.
    frame->SIPAdd->SetValue(wxString::FromUTF8(closed));
    wxTEST_DIALOG(frame->On_bpGetLog_Clicked(click),
                  ExpectMessageBox(wxString::FromUTF8("當前連接將結束，繼續?"), wxString::FromUTF8("信息"),
                                   wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, wxID_YES),
                  ExpectMessageBox("Couldn't connect to server", translated, wxOK | wxICON_ERROR),
                  ExpectMessageBox("Couldn't connect to server", translated, wxOK | wxICON_ERROR));
}
