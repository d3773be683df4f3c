// URLs, the request procedure and the texts for HTTP statuses.
#include "scanner/Request.h"
#include "scanner/ScannerGlobals.h"
#include "scanner/StatusMessages.h"
#include "settings/LangText.h"
#include "support/DialogTesting.h"
#include "support/GuiTest.h"
#include "support/ScannerSimulator.h"
#include "support/TestFrame.h"

#include <gtest/gtest.h>

#include <chrono>

using scanner::imagePath;
using scanner::scannerUrl;
using scanner::sessionUrl;

TEST(RequestUrls, ThreeForms) {
    EXPECT_EQ(scannerUrl("10.1.2.3", s_scannerstatusurl), "http://10.1.2.3/api/scanner/status");
    // A host name and a port go in unchanged, right after the scheme.
    EXPECT_EQ(scannerUrl("scanner.local:8080", s_sessionurl), "http://scanner.local:8080/api/session");
    EXPECT_EQ(sessionUrl("h:81", s_sessionidurl, "ab12"), "http://h:81/api/session?SessionId=ab12");
    // Without a session the URL still ends in "SessionId=".
    EXPECT_EQ(sessionUrl("h", s_stopscanurl, ""), "http://h/api/session/StopScan?SessionId=");
    for (const auto& [page, path] : {std::pair{1, "/api/session/image/1?SessionId="},
                                     std::pair{10, "/api/session/image/10?SessionId="},
                                     std::pair{123, "/api/session/image/123?SessionId="}}) {
        EXPECT_EQ(imagePath(page), path);
    }
    EXPECT_EQ(sessionUrl("h", imagePath(7), "S"), "http://h/api/session/image/7?SessionId=S");
}

TEST(StatusTexts, EveryListedStatusAndThe405Phrases) {
    CopyLanguage(0);
    struct Case {
        long status;
        std::string body405;
        const char* text;
    };
    const Case cases[] = {
        {400, "", "Bad Request (400)"},
        {403, "", "Forbidden (403)"},
        {404, "", "Image(s) Deleted"},
        {420, "", "Image(s) Deleted"},
        {406, "", "Parameter invalid (406)"},
        {408, "", "Scanner Waking Up Click One more time/Request Timeout (408)"},
        {423, "", "Locked (423)"},
        {520, "", "Unknown Error (520)"},
        {500, "", ""},
        {201, "", ""},
        {405, "", "Method not allowed (405)"},
        {405, "{\"Error\":\"Scanning already Active\"}", "Scanning Already Active (405)"},
        {405, "Session must first be created", "Session must first be created (405)"},
        // The search order decides, not the position in the body.
        {405, "Fix error first; Invalid setting", "Invalid Setting (405)"},
        {405, "Fix error before start", "Fix error before scan can start (405)"},
        {405, "invalid setting", "Method not allowed (405)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(httpStatusText(c.status, c.body405), wxString::FromUTF8(c.text))
            << c.status << " " << c.body405;
    }
    CopyLanguage(2);
    EXPECT_EQ(httpStatusText(405, ""), ss_method_not_allow);
    EXPECT_NE(httpStatusText(405, ""), "Method not allowed (405)");
}

TEST(RequestProcedure, MethodsBodiesAndSinks) {
    ScannerSimulator scanner;
    scanner.setReply("POST", "/p", {200, "text/plain", "posted"});
    scanner.setReply("PUT", "/u", {405, "application/json", "{\"e\":\"Invalid setting\"}"});
    scanner.setReply("DELETE", "/d", {404, "", "gone"});

    scanner::Request post;
    post.method = scanner::Method::Post;
    post.url = scannerUrl(scanner.address(), "/p?x=1");
    post.body = "{\"OCPUserName\":\"op\"}";
    const auto posted = scanner::perform(post);
    EXPECT_EQ(posted.code, CURLE_OK);
    EXPECT_EQ(posted.status, 200);
    EXPECT_EQ(posted.body, "posted");
    EXPECT_EQ(posted.contentType, "text/plain");

    scanner::Request emptyPost;
    emptyPost.method = scanner::Method::Post;
    emptyPost.url = scannerUrl(scanner.address(), "/p");
    emptyPost.sink = scanner::Sink::Discard;
    const auto discarded = scanner::perform(emptyPost);
    EXPECT_EQ(discarded.status, 200);
    EXPECT_EQ(discarded.body, "");

    scanner::Request put;
    put.method = scanner::Method::Put;
    put.url = scannerUrl(scanner.address(), "/u");
    put.body = "{\"Configuration\":{\"DPI\":300}}";
    EXPECT_EQ(scanner::perform(put).status, 405);

    scanner::Request del;
    del.method = scanner::Method::Delete;
    del.url = scannerUrl(scanner.address(), "/d");
    const auto deleted = scanner::perform(del);
    EXPECT_EQ(deleted.status, 404);
    EXPECT_EQ(deleted.body, "gone");
    EXPECT_EQ(deleted.contentType, "");  // the answer named none

    const auto requests = scanner.requests();
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[0].target, "/p?x=1");
    EXPECT_EQ(requests[0].body, post.body);
    EXPECT_EQ(requests[0].header("Content-Length"), std::to_string(post.body.size()));
    EXPECT_EQ(requests[1].header("Content-Length"), "0");
    EXPECT_EQ(requests[2].method, "PUT");
    EXPECT_EQ(requests[2].body, put.body);
    EXPECT_EQ(requests[2].header("Transfer-Encoding"), "chunked");
    EXPECT_FALSE(requests[2].hasHeader("Content-Length"));
    EXPECT_EQ(requests[3].method, "DELETE");
}

TEST(RequestProcedure, TransportFailuresCarryTheLibraryText) {
    scanner::Request refused;
    refused.url = scannerUrl("127.0.0.1:" + std::to_string(ScannerSimulator::closedPort()), "/");
    const auto closed = scanner::perform(refused);
    EXPECT_EQ(closed.code, CURLE_COULDNT_CONNECT);
    EXPECT_EQ(closed.errorText(), "Couldn't connect to server");

    ScannerSimulator scanner;
    scanner.setReply("GET", "/drop", {200, "", "", 0, true});
    scanner::Request dropped;
    dropped.url = scannerUrl(scanner.address(), "/drop");
    EXPECT_EQ(scanner::perform(dropped).code, CURLE_GOT_NOTHING);

    scanner::Request malformed;
    malformed.url = sessionUrl("", "", "");
    EXPECT_TRUE(scanner::perform(malformed).transportFailed());
}

TEST(RequestProcedure, ASilentScannerIsGivenUpAfterTheStallLimit) {
    ScannerSimulator scanner;
    scanner.setReply("GET", "/slow", {200, "", "late", 10000});
    scanner::requestLimits().stallSeconds = 1;
    scanner::Request request;
    request.url = scannerUrl(scanner.address(), "/slow");
    const auto start = std::chrono::steady_clock::now();
    const auto response = scanner::perform(request);
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(response.code, CURLE_OPERATION_TIMEDOUT);
    EXPECT_LT(waited, std::chrono::seconds(5));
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
