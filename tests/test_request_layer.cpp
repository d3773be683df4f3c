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
    EXPECT_EQ(pageUrl("h", 7, "S"), "http://h/api/session/image/7?SessionId=S");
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

// A page of megabytes arrives in memory in pieces of kilobytes, through the
// buffer's growth: every byte in its place, one zero byte after them.
TEST(RequestProcedure, APageIntoMemoryArrivesWholeFollowedByAZeroByte) {
    std::string page(3 * 1024 * 1024 + 17, '\0');
    for (std::size_t i = 0; i < page.size(); ++i) page[i] = static_cast<char>((i * 131) ^ (i >> 12));
    ScannerSimulator scanner;
    scanner.setReply("GET", "/page", {200, "image/tiff", page});
    scanner.setReply("GET", "/small", {200, "image/jpeg", "tiny"});

    for (const std::string& body : {page, std::string("tiny")}) {
        SCOPED_TRACE(body.size());
        ImageBuffer memory;
        scanner::Request request;
        request.url = scannerUrl(scanner.address(), body.size() == 4 ? "/small" : "/page");
        request.sink = scanner::Sink::Memory;
        request.memory = &memory;
        EXPECT_EQ(scanner::perform(request).code, CURLE_OK);
        ASSERT_EQ(memory.size, body.size());
        EXPECT_TRUE(std::string(memory.data, memory.size) == body);
        EXPECT_EQ(memory.data[memory.size], '\0');
    }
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

// Each kind of request is given up by its own rule: status reads,
// exchanges and lengthy requests after their own limit in all, a transfer
// only once it stops moving, and a status read while the window closes
// after the shorter limit of leaving. The limits are shortened here so that
// the cases run in moments.
TEST(RequestLimitsByKind, EachKindIsGivenUpByItsOwnRule) {
    scanner::RequestLimits& limits = scanner::requestLimits();
    limits.statusMs = 600;
    limits.exchangeMs = 1200;
    limits.lengthyMs = 1800;
    limits.transferStallSeconds = 1;

    EmbeddedScanner scanner;
    scanner.answer("GET", "/silent", {200, "", 0, true});
    // Slower in all than any limit, never a second without a byte.
    const std::string page = "0123456789abcdefghij";
    scanner.answer("GET", "/trickle", {200, page, 0, false, 150, "image/jpeg"});

    using Clock = std::chrono::steady_clock;
    const auto timed = [&](const std::string& path, scanner::Kind kind, scanner::Sink sink, ImageBuffer* memory,
                           Clock::duration& waited) {
        scanner::Request request;
        request.url = scannerUrl(scanner.address(), path);
        request.kind = kind;
        request.sink = sink;
        request.memory = memory;
        const auto start = Clock::now();
        scanner::Response response = scanner::perform(request);
        waited = Clock::now() - start;
        return response;
    };
    using std::chrono::milliseconds;
    Clock::duration waited{};

    // Each limit is met: not given up before it (less 100 ms of timer
    // slack), and given up well before the next limit up.
    const struct {
        scanner::Kind kind;
        long ms;
    } limited[] = {{scanner::Kind::Status, 600}, {scanner::Kind::Exchange, 1200}, {scanner::Kind::Lengthy, 1800}};
    for (const auto& c : limited) {
        SCOPED_TRACE(c.ms);
        auto response = timed("/silent", c.kind, scanner::Sink::Text, nullptr, waited);
        EXPECT_EQ(response.code, CURLE_OPERATION_TIMEDOUT);
        EXPECT_EQ(response.errorText(), "Timeout was reached");
        EXPECT_TRUE(response.sent);
        EXPECT_GE(waited, milliseconds(c.ms - 100));
        EXPECT_LT(waited, milliseconds(c.ms + 2000));
        response = timed("/trickle", c.kind, scanner::Sink::Text, nullptr, waited);
        EXPECT_EQ(response.code, CURLE_OPERATION_TIMEDOUT);
    }

    // A page into memory is a transfer whatever the request says; the log
    // says it is one.
    ImageBuffer picture;
    auto response = timed("/trickle", scanner::Kind::Exchange, scanner::Sink::Memory, &picture, waited);
    EXPECT_EQ(response.code, CURLE_OK);
    EXPECT_EQ(std::string(picture.data, picture.size), page);
    EXPECT_GT(waited, milliseconds(1800));
    response = timed("/trickle", scanner::Kind::Transfer, scanner::Sink::Text, nullptr, waited);
    EXPECT_EQ(response.code, CURLE_OK);
    EXPECT_EQ(response.body, page);

    response = timed("/silent", scanner::Kind::Transfer, scanner::Sink::Text, nullptr, waited);
    EXPECT_EQ(response.code, CURLE_OPERATION_TIMEDOUT);
    EXPECT_GE(waited, milliseconds(900));

    // Refused at once: nothing went out, so nothing can have taken effect.
    scanner::Request refused;
    refused.url = scannerUrl("127.0.0.1:1", "/api/session");
    EXPECT_FALSE(scanner::perform(refused).sent);
}

// Small embedded servers never answer "Expect: 100-continue"; asking for it
// holds every upload's body back for a second.
TEST(RequestProcedure, UploadsNeverWaitForAnInterimAnswer) {
    EmbeddedScanner scanner;
    scanner.answer("PUT", "/u", {200, "{}"});
    scanner.answer("POST", "/p", {200, "{}"});
    const std::string body = "{\"Configuration\":{\"DPI\":300}}";
    for (scanner::Method method : {scanner::Method::Put, scanner::Method::Post}) {
        scanner::Request request;
        request.method = method;
        request.url = scannerUrl(scanner.address(), method == scanner::Method::Put ? "/u" : "/p");
        request.body = body;
        EXPECT_EQ(scanner::perform(request).status, 200);
    }
    const auto requests = scanner.requests();
    ASSERT_EQ(requests.size(), 2u);
    for (const auto& request : requests) {
        SCOPED_TRACE(request.method);
        EXPECT_EQ(request.body, body);
        EXPECT_FALSE(request.hasHeader("Expect"));
        EXPECT_LT(request.bodyWaitMs, request.kNoContinueWaitMs);
    }
    EXPECT_TRUE(requests[0].chunked);
    EXPECT_FALSE(requests[0].hasHeader("Content-Length"));
    EXPECT_EQ(requests[1].header("Content-Length"), std::to_string(body.size()));
}

// A scanner may close a kept connection just as the next request goes out
// on it. Whatever of that request had gone is lost with the connection, so
// the request goes out again, whole and once, on a new one. The body here
// is four times what a loopback connection to a server that reads nothing
// holds (the send buffer's largest, 4 MiB by default), so that the close
// always comes while it is still being sent.
TEST(RequestProcedure, ABodyCutByTheScannerClosingIsSentAgainOnANewConnection) {
    EmbeddedScanner scanner;
    scanner.setClosing(EmbeddedScanner::Closing::UnderTheNextRequest);
    scanner.answer("PUT", "/u", {200, "put"});
    scanner.answer("POST", "/p", {200, "posted"});
    std::string body(16 * 1024 * 1024, '\0');
    for (std::size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>('a' + (i * 7) % 26);

    scanner::Request status;
    status.url = scannerUrl(scanner.address(), "/api/scanner/status");
    ASSERT_EQ(scanner::perform(status).status, 200);  // leaves a kept connection
    for (scanner::Method method : {scanner::Method::Put, scanner::Method::Post}) {
        const bool put = method == scanner::Method::Put;
        SCOPED_TRACE(put ? "PUT" : "POST");
        scanner::Request request;
        request.method = method;
        request.url = scannerUrl(scanner.address(), put ? "/u" : "/p");
        request.body = body;
        const auto response = scanner::perform(request);
        EXPECT_EQ(response.code, CURLE_OK) << response.errorText();
        EXPECT_EQ(response.status, 200);
        EXPECT_EQ(response.body, put ? "put" : "posted");
        const auto arrived = scanner.requests(put ? "PUT" : "POST", put ? "/u" : "/p");
        ASSERT_EQ(arrived.size(), 1u);
        EXPECT_TRUE(arrived[0].body == body);
    }
}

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

// The library sends a request again when a kept connection ends before any
// answer, even when the scanner acted on it. Opening the session, starting
// or stopping a scan and the deletions go out on a new connection, so a
// scanner that acts and then drops the connection sees them once, and the
// failure is reported; a read or the configuration upload may go again.
TEST(RequestProcedure, OnlyRequestsThatChangeNothingAreSentAgainAfterADroppedConnection) {
    using Cut = EmbeddedScanner::Cut;
    EmbeddedScanner scanner;
    scanner.setClosing(EmbeddedScanner::Closing::Kept);
    struct Case {
        scanner::Method method;
        const char* name;
        Cut cut;
        bool cutOnlyWhenKept;
        std::size_t arrivals;
        CURLcode code;
    };
    const Case cases[] = {
        {scanner::Method::Post, "POST", Cut::Closed, false, 1, CURLE_GOT_NOTHING},
        {scanner::Method::Post, "POST", Cut::Reset, false, 1, CURLE_RECV_ERROR},
        {scanner::Method::Delete, "DELETE", Cut::Closed, false, 1, CURLE_GOT_NOTHING},
        {scanner::Method::Delete, "DELETE", Cut::Reset, false, 1, CURLE_RECV_ERROR},
        // A scanner that drops only kept connections: answered at once.
        {scanner::Method::Post, "POST", Cut::Closed, true, 1, CURLE_OK},
        {scanner::Method::Delete, "DELETE", Cut::Reset, true, 1, CURLE_OK},
        // Sent again on a new connection, which is answered.
        {scanner::Method::Get, "GET", Cut::Closed, true, 2, CURLE_OK},
        {scanner::Method::Put, "PUT", Cut::Reset, true, 2, CURLE_OK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.cut == Cut::Closed ? " closed" : " reset") +
                     (c.cutOnlyWhenKept ? " when kept" : " always"));
        EmbeddedScanner::Answer dropping{200, "{}"};
        dropping.cut = c.cut;
        dropping.cutOnlyWhenKept = c.cutOnlyWhenKept;
        scanner.answer(c.name, "/act", dropping);
        scanner::Request read;
        read.url = scannerUrl(scanner.address(), "/api/scanner/status");
        ASSERT_EQ(scanner::perform(read).status, 200);  // leaves a kept connection
        scanner.clearRequests();

        scanner::Request request;
        request.method = c.method;
        request.url = scannerUrl(scanner.address(), "/act");
        request.body = c.method == scanner::Method::Put ? "{\"Configuration\":{}}" : "";
        const auto response = scanner::perform(request);
        EXPECT_EQ(response.code, c.code) << response.errorText();
        if (c.code == CURLE_OK) {
            EXPECT_EQ(response.status, 200);
        }
        const auto arrived = scanner.requests(c.name, "/act");
        ASSERT_EQ(arrived.size(), c.arrivals);
        // The kept connection is used by a request that may go again only.
        EXPECT_EQ(arrived[0].keptConnection, request.mayRepeat());
    }

    // A read after one that went on a new connection uses that connection.
    scanner.answer("POST", "/act", {200, "{}"});
    scanner::Request post;
    post.method = scanner::Method::Post;
    post.url = scannerUrl(scanner.address(), "/act");
    ASSERT_EQ(scanner::perform(post).status, 200);
    scanner::Request read;
    read.url = scannerUrl(scanner.address(), "/api/scanner/status");
    ASSERT_EQ(scanner::perform(read).status, 200);
    EXPECT_TRUE(scanner.requests("GET", "/api/scanner/status").back().keptConnection);
}

// A request whose answer had begun went whole to a scanner that took it: a
// connection dropped then is a failure to report, never a reason to send the
// request again, also while a large body was still going out.
TEST(RequestProcedure, ARequestWhoseAnswerHadBegunIsNotSentAgain) {
    using Cut = EmbeddedScanner::Cut;
    EmbeddedScanner scanner;
    scanner.setClosing(EmbeddedScanner::Closing::Kept);
    std::string large(16 * 1024 * 1024, '\0');
    for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>('a' + (i * 7) % 26);
    struct Case {
        scanner::Method method;
        const char* name;
        Cut cut;
        std::string body;
        CURLcode code;
    };
    const Case cases[] = {
        {scanner::Method::Get, "GET", Cut::PartAnswered, "", CURLE_PARTIAL_FILE},
        {scanner::Method::Put, "PUT", Cut::PartAnswered, "{\"Configuration\":{}}", CURLE_PARTIAL_FILE},
        // The answer's head came while the body was going out, then the
        // connection was reset under it.
        {scanner::Method::Put, "PUT", Cut::AnsweredUnderTheBody, large, CURLE_SEND_ERROR},
        // The same on the new connection a POST goes out on.
        {scanner::Method::Post, "POST", Cut::AnsweredUnderTheBody, large, CURLE_SEND_ERROR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.cut == Cut::PartAnswered ? " part answered" : " answered early"));
        EmbeddedScanner::Answer cutting{200, c.cut == Cut::PartAnswered ? "{\"Status\":{}}" : ""};
        cutting.cut = c.cut;
        scanner.answer(c.name, "/act", cutting);
        scanner::Request read;
        read.url = scannerUrl(scanner.address(), "/api/scanner/status");
        ASSERT_EQ(scanner::perform(read).status, 200);  // leaves a kept connection
        scanner.clearRequests();

        scanner::Request request;
        request.method = c.method;
        request.url = scannerUrl(scanner.address(), "/act");
        request.body = c.body;
        const auto response = scanner::perform(request);
        EXPECT_EQ(response.code, c.code) << response.errorText();
        const auto arrived = scanner.requests(c.name, "/act");
        ASSERT_EQ(arrived.size(), 1u);
        EXPECT_EQ(arrived[0].keptConnection, request.mayRepeat());
    }
}
