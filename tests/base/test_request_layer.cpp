// URLs, the request procedure and the texts for HTTP statuses, without a
// window; the boxes the frame shows for them: test_request_layer.cpp.
#include "scanner/OutputFiles.h"
#include "scanner/Request.h"
#include "scanner/ScannerGlobals.h"
#include "scanner/ReportTexts.h"
#include "settings/LangText.h"
#include "support/EmbeddedScanner.h"
#include "support/ScannerSimulator.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <utility>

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
