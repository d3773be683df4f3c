// The test harness itself: the scanner simulator as libcurl sees it, the
// dialog scripting, the private install roots, the GUI fixture and the
// sample pages. Every other test relies on these.
#include "scanner/Request.h"
#include "scanner/ScannerGlobals.h"
#include "settings/InstallPaths.h"
#include "settings/LangText.h"
#include "settings/ProfileGlobals.h"
#include "settings/SettingsGlobals.h"
#include "support/ProgramState.h"
#include "support/DialogTesting.h"
#include "support/GuiTest.h"
#include "support/LogCapture.h"
#include "support/SamplePages.h"
#include "support/ScannerSimulator.h"
#include "support/TestFrame.h"
#include "support/TestRoot.h"
#include "ui/AboutAndAddress.h"
#include "ui/MessageBox.h"

#include <curl/curl.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <podofo/podofo.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/mstream.h>
#include <wx/timer.h>
#include <wx/toplevel.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <type_traits>

namespace {

using Reply = ScannerSimulator::Reply;

// Holds what one request produced: the libcurl result code, the HTTP status (left at 0 when no
// response arrives), the content type (empty when none was sent), the collected body, the
// error-buffer text and the wall time spent in `curl_easy_perform`.
struct Answer {
    CURLcode code = CURLE_OK;
    long status = 0;
    std::string contentType;
    std::string body;
    std::string error;
    long elapsedMs = 0;
};

// libcurl write callback that appends each received chunk to the `std::string` given as
// `CURLOPT_WRITEDATA`. Returning `size * count` tells libcurl every byte was taken; any other
// return would abort the transfer with a write error.
size_t collect(char* data, size_t size, size_t count, void* text) {
    static_cast<std::string*>(text)->append(data, size * count);
    return size * count;
}

// A cursor over the request body for the read callback. `data` advances and `remaining` shrinks as
// bytes are handed out. It points into the caller's string, so that string must live until the
// transfer ends.
struct Upload {
    const char* data;
    size_t remaining;
};

// libcurl read callback that copies at most `size * count` bytes per call and returns 0 once
// `remaining` reaches zero, which libcurl takes as the end of the body. Example: a 70-byte body
// with a 65536-byte buffer gives 70 on the first call and 0 on the second.
size_t provide(char* destination, size_t size, size_t count, void* upload) {
    auto* up = static_cast<Upload*>(upload);
    size_t n = std::min(size * count, up->remaining);
    std::memcpy(destination, up->data, n);
    up->data += n;
    up->remaining -= n;
    return n;
}

// Only `None` versus the other two changes what `perform` does. Whether the body goes sized or
// chunked follows from the method: POST gets `POSTFIELDSIZE`, PUT gets `UPLOAD` with no size.
enum class Body { None, Sized, Chunked };

// One request made the way the client makes them: a fresh easy handle, the
// body through a read callback, either with its size (POST) or without one
// (PUT, so libcurl sends it chunked).
Answer perform(const std::string& method, const std::string& url, const std::string& body = "",
               Body kind = Body::None, long timeoutMs = 0) {
    Answer answer;
    CURL* curl = curl_easy_init();
    // The buffer starts empty, so `answer.error` stays empty unless libcurl writes a message into
    // it during the transfer.
    char error[CURL_ERROR_SIZE] = "";
    // The cursor lives on this frame, which outlasts the blocking `curl_easy_perform` below.
    Upload upload{body.data(), body.size()};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    // Stops libcurl from using signals for its timeouts, which matters because the simulator
    // answers from another thread in this process.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer.body);
    // Without a body kind no read callback is installed, so nothing is uploaded.
    if (kind != Body::None) {
        curl_easy_setopt(curl, CURLOPT_READFUNCTION, provide);
        curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
    }
    if (method == "POST") {
        // With `POSTFIELDSIZE` set, libcurl sends a Content-Length header even for an empty body;
        // the StartScan record checks for "0".
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    } else if (method == "PUT") {
        // `UPLOAD` with no declared size makes libcurl send the PUT body with chunked transfer
        // encoding, as the configuration test asserts.
        curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    } else if (method != "GET") {
        // Methods such as DELETE go through `CUSTOMREQUEST`; GET needs no option because it is
        // libcurl's default.
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.c_str());
    }
    // A limit of 0 sets no option, so the transfer has no total time limit.
    if (timeoutMs > 0) curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
    // Only `curl_easy_perform` is timed, so handle setup does not count toward `elapsedMs`.
    const auto start = std::chrono::steady_clock::now();
    answer.code = curl_easy_perform(curl);
    answer.elapsedMs = static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
    // Read after the transfer; the status stays 0 when no response arrived, for example on a
    // refused connection.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &answer.status);
    char* type = nullptr;
    // The handle owns the returned string, so it is copied before `curl_easy_cleanup`. A null
    // pointer, meaning no Content-Type header, leaves `contentType` empty.
    curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &type);
    if (type) answer.contentType = type;
    answer.error = error;
    curl_easy_cleanup(curl);
    return answer;
}

}  // namespace

// ---------------------------------------------------------------------------
// The scanner simulator, seen through libcurl.

class HarnessSimulator : public ::testing::Test {
protected:
    // Joins the simulator's loopback address with a target that may carry a query string.
    std::string url(const std::string& target) const { return "http://" + scanner.address() + target; }
    // gtest builds a new fixture per test, so each test gets its own simulator with its own routes
    // and request log.
    ScannerSimulator scanner;
};

TEST_F(HarnessSimulator, AnswersWhatEachRouteWasGiven) {
    ASSERT_EQ(scanner.address(), "127.0.0.1:" + std::to_string(scanner.port()));
    // Routes are set without a query. The requests below carry `?SessionId=abc` and still match,
    // so matching ignores the query.
    scanner.setReply("GET", "/api/session", {200, "application/json", R"({"Status":{"State":"Ready"}})"});
    scanner.setReply("DELETE", "/api/session", {404, "", ""});
    // A trailing `*` makes a prefix route; the exact routes for images 2 and 3 override it for
    // those paths.
    scanner.setReply("GET", "/api/session/image/*", {200, "image/tiff", "any page"});
    scanner.setReply("GET", "/api/session/image/2", {200, "application/pdf", "page two"});
    scanner.setReply("GET", "/api/session/image/3", {200, "", "page three"});
    // A reply sequence is consumed one answer per request, and its last answer keeps repeating
    // once the list runs out.
    scanner.setReplies("POST", "/api/session/StartScan", {{423, "", ""}, {200, "", ""}});

    struct Case {
        const char* method;
        const char* target;
        long status;
        const char* contentType;
        const char* body;
    } cases[] = {
        {"GET", "/api/session?SessionId=abc", 200, "application/json", R"({"Status":{"State":"Ready"}})"},
        {"DELETE", "/api/session?SessionId=abc", 404, "", ""},     // same path, other method
        {"GET", "/api/session/image/7?SessionId=abc", 200, "image/tiff", "any page"},  // prefix route
        {"GET", "/api/session/image/2?SessionId=abc", 200, "application/pdf", "page two"},  // exact wins
        {"GET", "/api/session/image/3?SessionId=abc", 200, "", "page three"},  // a body with no content type
        {"POST", "/api/session/StartScan?SessionId=abc", 423, "", ""},  // a sequence...
        {"POST", "/api/session/StartScan?SessionId=abc", 200, "", ""},
        {"POST", "/api/session/StartScan?SessionId=abc", 200, "", ""},  // ...whose last answer repeats
        {"GET", "/api/scanner/status", 404, "", ""},                    // no route
        {"PUT", "/api/session?SessionId=abc", 404, "", ""},
    };
    // Only POST is sent as `Body::Sized`, with an empty body, so it carries Content-Length 0. The
    // other methods send no body.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.target);
        Answer answer = perform(c.method, url(c.target), "", std::strcmp(c.method, "POST") == 0 ? Body::Sized : Body::None);
        // A transport failure ends the case because the status and body would mean nothing.
        ASSERT_EQ(answer.code, CURLE_OK) << answer.error;
        EXPECT_EQ(answer.status, c.status);
        EXPECT_EQ(answer.contentType, c.contentType);
        EXPECT_EQ(answer.body, c.body);
    }
}

TEST_F(HarnessSimulator, RecordsMethodTargetHeadersAndBody) {
    scanner.setReply("POST", "/api/session", {200, "application/json", R"({"SessionId":"abc"})"});
    const std::string login = R"({"OCPUserName":"operator"})";
    const std::string configuration = R"({"Configuration":{"AutoStart":1,"MaxDocumentLength":200}})";

    // Five requests in a fixed order; the log must keep that order for the indices below.
    perform("GET", url("/api/scanner/status"));
    perform("POST", url("/api/session"), login, Body::Sized);
    perform("PUT", url("/api/session/configuration?SessionId=abc"), configuration, Body::Chunked);
    perform("POST", url("/api/session/StartScan?SessionId=abc"), "", Body::Sized);
    perform("DELETE", url("/api/session?SessionId="));

    const auto requests = scanner.requests();
    ASSERT_EQ(requests.size(), 5u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].target, "/api/scanner/status");
    // The Host header libcurl sends equals the simulator's address; lookup by lower-case name
    // finds it.
    EXPECT_EQ(requests[0].header("host"), scanner.address());
    EXPECT_EQ(requests[0].body, "");

    EXPECT_EQ(requests[1].method, "POST");
    EXPECT_EQ(requests[1].path, "/api/session");
    EXPECT_EQ(requests[1].header("Content-Length"), std::to_string(login.size()));
    EXPECT_EQ(requests[1].body, login);

    // The configuration upload has no declared length: it comes chunked and
    // is recorded decoded.
    EXPECT_EQ(requests[2].method, "PUT");
    EXPECT_EQ(requests[2].target, "/api/session/configuration?SessionId=abc");
    EXPECT_EQ(requests[2].path, "/api/session/configuration");
    EXPECT_EQ(requests[2].query("SessionId"), "abc");
    // The upper-case lookup still finds libcurl's "Transfer-Encoding" header, so header names
    // compare without regard to case.
    EXPECT_EQ(requests[2].header("TRANSFER-ENCODING"), "chunked");
    EXPECT_FALSE(requests[2].hasHeader("Content-Length"));
    EXPECT_EQ(requests[2].body, configuration);

    EXPECT_EQ(requests[3].target, "/api/session/StartScan?SessionId=abc");
    EXPECT_EQ(requests[3].header("Content-Length"), "0");
    EXPECT_EQ(requests[3].body, "");

    EXPECT_EQ(requests[4].method, "DELETE");
    EXPECT_EQ(requests[4].target, "/api/session?SessionId=");
    // An empty query value reads back as an empty string.
    EXPECT_EQ(requests[4].query("SessionId"), "");

    // Counting matches the exact path and method. The StartScan POST does not count toward
    // /api/session, and the DELETE on /api/session does not count as a GET.
    EXPECT_EQ(scanner.count("POST", "/api/session"), 1u);
    EXPECT_EQ(scanner.count("POST", "/api/session/StartScan"), 1u);
    EXPECT_EQ(scanner.count("GET", "/api/session"), 0u);
    EXPECT_EQ(scanner.requests("PUT", "/api/session/configuration").size(), 1u);
    // `clearRequests` empties the whole log.
    scanner.clearRequests();
    EXPECT_TRUE(scanner.requests().empty());
}

TEST_F(HarnessSimulator, HandlerComputesEachAnswer) {
    std::atomic<int> calls{0};  // the handler runs on a server thread
    // The handler receives the recorded request and builds a fresh reply on each call. Here path
    // "/api/session/image/12" and SessionId "s1" give "/api/session/image/12 s1".
    scanner.setHandler("GET", "/api/session/image/*", [&calls](const ScannerSimulator::Request& request) {
        ++calls;
        return Reply{200, "text/plain", request.path + " " + request.query("SessionId")};
    });
    EXPECT_EQ(perform("GET", url("/api/session/image/12?SessionId=s1")).body, "/api/session/image/12 s1");
    scanner.setReply("GET", "/api/session/image/*", {204, "", ""});  // a reply replaces the handler
    EXPECT_EQ(perform("GET", url("/api/session/image/12?SessionId=s1")).status, 204);
    // One call proves the second request went to the fixed reply, not to the handler.
    EXPECT_EQ(calls, 1);
}

TEST_F(HarnessSimulator, DelayedReplyArrivesLateOrNotAtAll) {
    // The fourth reply field is a delay in milliseconds before answering; here it is 300.
    scanner.setReply("GET", "/api/session", {200, "application/json", "{}", 300});
    Answer late = perform("GET", url("/api/session?SessionId=abc"));
    EXPECT_EQ(late.code, CURLE_OK);
    EXPECT_EQ(late.status, 200);
    // The check allows 10 ms under the 300 ms delay.
    EXPECT_GE(late.elapsedMs, 290);

    // A scanner that never answers within the client's limit.
    scanner.setReply("GET", "/api/session", {200, "application/json", "{}", 60000});
    // The client gives up after 300 ms while the reply waits 60 s, so libcurl reports a timeout
    // rather than a status.
    Answer never = perform("GET", url("/api/session?SessionId=abc"), "", Body::None, 300);
    EXPECT_EQ(never.code, CURLE_OPERATION_TIMEDOUT) << curl_easy_strerror(never.code);
    // Both requests are counted, so a request is logged on arrival even when it is never answered.
    EXPECT_EQ(scanner.count("GET", "/api/session"), 2u);
}

// Destroying a simulator with a 60 s reply still pending must finish within 3 seconds.
TEST(HarnessSimulatorStop, StopDoesNotWaitForADelayedReply) {
    const auto start = std::chrono::steady_clock::now();
    {
        ScannerSimulator scanner;
        scanner.setReply("GET", "/api/session", {200, "application/json", "{}", 60000});
        // The client stops waiting after 200 ms, and the scope then ends with the delayed reply
        // unsent.
        perform("GET", "http://" + scanner.address() + "/api/session", "", Body::None, 200);
    }
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_LT(elapsed, std::chrono::seconds(3));
}

TEST_F(HarnessSimulator, DroppedConnectionIsAnEmptyReply) {
    // A `drop` reply closes the connection without sending anything, which libcurl reports as
    // `CURLE_GOT_NOTHING`.
    Reply drop;
    drop.drop = true;
    scanner.setReply("POST", "/api/session", drop);
    Answer answer = perform("POST", url("/api/session"), R"({"OCPUserName":"x"})", Body::Sized);
    EXPECT_EQ(answer.code, CURLE_GOT_NOTHING);
    // Compares against libcurl's exact wording for this code.
    EXPECT_STREQ(curl_easy_strerror(answer.code), "Server returned nothing (no headers, no data)");
    EXPECT_EQ(scanner.count("POST", "/api/session"), 1u);
    // The server goes on answering afterwards.
    EXPECT_EQ(perform("GET", url("/api/scanner/status")).status, 404);
}

TEST(HarnessSimulatorClosedPort, NothingListensThere) {
    // `closedPort` gives a port with no listener, and it returns the same number on each call.
    const int port = ScannerSimulator::closedPort();
    ASSERT_GT(port, 0);
    EXPECT_EQ(ScannerSimulator::closedPort(), port);
    Answer answer = perform("GET", "http://127.0.0.1:" + std::to_string(port) + "/api/scanner/status");
    EXPECT_EQ(answer.code, CURLE_COULDNT_CONNECT);
    EXPECT_STREQ(curl_easy_strerror(answer.code), "Couldn't connect to server");
}

// ---------------------------------------------------------------------------
// Dialog scripting and the catch-all for dialogs nobody expected.

class HarnessDialogs : public GuiTest {};

TEST_F(HarnessDialogs, UnexpectedMessageBoxFailsAndIsCancelled) {
    int answer = 0;
    // Outside `wxTEST_DIALOG`, any message box records one nonfatal failure naming its caption,
    // text and style, and returns `wxCANCEL` to the code. `EXPECT_NONFATAL_FAILURE` requires
    // exactly one such failure whose message contains the given text.
    EXPECT_NONFATAL_FAILURE(answer = ShowMessage("Locked (423)", "Error", wxOK | wxICON_ERROR),
                            "unexpected modal message box \"Error\": \"Locked (423)\" [wxOK|wxICON_ERROR]");
    EXPECT_EQ(answer, wxCANCEL);

    // Inside wxTEST_DIALOG, a box beyond the expected ones is cancelled too.
    EXPECT_NONFATAL_FAILURE(wxTEST_DIALOG((ShowMessage("one", "info", wxOK), answer = ShowMessage("two", "info", wxOK)),
                                          ExpectMessageBox("one", "info", wxOK)),
                            "message box \"info\": \"two\" [wxOK|wxICON_INFORMATION] was shown unexpectedly");
    // The failure text gives the style as shown, with `wxICON_INFORMATION`, although only `wxOK`
    // was passed. The extra box still returns `wxCANCEL`.
    EXPECT_EQ(answer, wxCANCEL);
}

TEST_F(HarnessDialogs, ExpectMessageBoxAcceptsTheBoxAndAnswersIt) {
    // Each case pairs the button the script presses with the `wxMessageBox`-style code
    // `ShowMessage` returns. For example, pressing `wxID_YES` returns `wxYES`.
    struct Case {
        long style;
        int answer;
        int returned;  // what ShowMessage gives the code
    } cases[] = {
        {wxOK | wxICON_ERROR, wxID_OK, wxOK},
        {wxOK | wxICON_EXCLAMATION, wxID_OK, wxOK},
        {wxOK | wxICON_INFORMATION, wxID_OK, wxOK},
        {wxOK, wxID_OK, wxOK},
        {wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, wxID_YES, wxYES},
        {wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, wxID_NO, wxNO},
        {wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, wxNO, wxNO},  // wxMessageBox's codes are accepted too
    };
    for (const Case& c : cases) {
        // The trace uses the same "wxOK|wxICON_ERROR" spelling that the failure messages use.
        SCOPED_TRACE(testsupport::describeMessageStyle(c.style));
        int returned = 0;
        // Non-ASCII text checks that the expected and shown texts still compare equal after UTF-8
        // conversion.
        const wxString text = wxString::FromUTF8("檔案已存在 File exists");
        wxTEST_DIALOG(returned = ShowMessage(text, "info", c.style), ExpectMessageBox(text, "info", c.style, c.answer));
        EXPECT_EQ(returned, c.returned);
    }
    // `ExpectMessageBoxCaption` checks caption and style but accepts any text, as long as it is
    // not empty.
    wxTEST_DIALOG(ShowMessage("Couldn't connect to server", "Error", wxOK | wxICON_ERROR),
                  ExpectMessageBoxCaption("Error", wxOK | wxICON_ERROR));
    // A predicate checks the text; the description string stands in for the text in failure
    // messages.
    wxTEST_DIALOG(ShowMessage("Scanning Already Active (405)", "Error", wxOK | wxICON_ERROR),
                  ExpectMessageBoxMatching([](const wxString& text) { return text.EndsWith("(405)"); },
                                           "a 405 text", "Error", wxOK | wxICON_ERROR));
}

// Each expectation field fails with its own message. A trailing space in the text, another caption
// or another icon is each enough.
TEST_F(HarnessDialogs, ExpectMessageBoxRejectsAnyDifference) {
    const long error = wxOK | wxICON_ERROR;
    const long question = wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION;
    EXPECT_NONFATAL_FAILURE(wxTEST_DIALOG(ShowMessage("Locked (423)", "Exclamation", error),
                                          ExpectMessageBox("Locked (423)", "Error", error)),
                            "message box caption: expected \"Error\", shown \"Exclamation\"");
    EXPECT_NONFATAL_FAILURE(wxTEST_DIALOG(ShowMessage("Locked (423) ", "Error", error),
                                          ExpectMessageBox("Locked (423)", "Error", error)),
                            "message box text: expected \"Locked (423)\", shown \"Locked (423) \"");
    EXPECT_NONFATAL_FAILURE(wxTEST_DIALOG(ShowMessage("x", "Error", wxOK | wxICON_EXCLAMATION),
                                          ExpectMessageBox("x", "Error", error)),
                            "message box style: expected wxOK|wxICON_ERROR");
    // The code left out `wxNO_DEFAULT`, and the failure quotes the style exactly as passed.
    EXPECT_NONFATAL_FAILURE(wxTEST_DIALOG(ShowMessage("x", "info", wxYES_NO | wxICON_QUESTION),
                                          ExpectMessageBox("x", "info", question, wxID_NO)),
                            "the code passed wxYES_NO|wxICON_QUESTION");
    // The style the code passed, not the one wxMessageBox shows: no icon
    // is not the information icon.
    EXPECT_NONFATAL_FAILURE(wxTEST_DIALOG(ShowMessage("x", "info", wxOK | wxICON_INFORMATION),
                                          ExpectMessageBox("x", "info", wxOK)),
                            "the code passed wxOK|wxICON_INFORMATION");
    // The trailing newline in the pattern ensures nothing follows "wxOK" in the message, so the
    // passed style was `wxOK` alone.
    EXPECT_NONFATAL_FAILURE(wxTEST_DIALOG(ShowMessage("x", "info", wxOK),
                                          ExpectMessageBox("x", "info", wxOK | wxICON_INFORMATION)),
                            "the code passed wxOK\n");
    // A box made without ShowMessage is compared as shown.
    EXPECT_NONFATAL_FAILURE(wxTEST_DIALOG(wxMessageBox("x", "Error", wxOK | wxICON_EXCLAMATION),
                                          ExpectMessageBox("x", "Error", error)),
                            "shown wxOK|wxICON_EXCLAMATION");
    // Answering `wxID_YES` to an OK-only box is refused, because the box has no such button.
    EXPECT_NONFATAL_FAILURE(wxTEST_DIALOG(ShowMessage("x", "Error", error),
                                          ExpectMessageBox("x", "Error", error, wxID_YES)),
                            "which is none of its buttons");
    EXPECT_NONFATAL_FAILURE(wxTEST_DIALOG(ShowMessage("", "Error", error),
                                          ExpectMessageBoxCaption("Error", error)),
                            "expected any non-empty text");
    // When nothing is shown, the expectation left unmet fails once the scripted block ends.
    EXPECT_NONFATAL_FAILURE(wxTEST_DIALOG((void)0, ExpectMessageBox("x", "Error", error)),
                            "Expected message box \"Error\": \"x\" [wxOK|wxICON_ERROR] was not shown");
}

TEST_F(HarnessDialogs, ExpectDialogRunsTheTestsAction) {
    wxDialog* seen = nullptr;
    int returned = 0;
    // `ExpectDialog` passes the shown dialog to the lambda, and the lambda's return value becomes
    // `ShowModal`'s result.
    wxTEST_DIALOG(
        {
            wxDialog dialog(nullptr, wxID_ANY, "New Filename");
            returned = dialog.ShowModal();
        },
        ExpectDialog<wxDialog>([&seen](wxDialog* dialog) {
            seen = dialog;
            return wxID_OK;
        }));
    // The dialog was destroyed at the end of its block, so `seen` is only compared with null.
    EXPECT_NE(seen, nullptr);
    EXPECT_EQ(returned, wxID_OK);
}

TEST_F(HarnessDialogs, AssertionsAndLogsNeverOpenWindows) {
    // `wxFAIL_MSG` becomes a nonfatal gtest failure carrying its message rather than opening an
    // assert window.
    EXPECT_NONFATAL_FAILURE(wxFAIL_MSG("broken invariant"), "broken invariant");
    // Collects wx log records while it lives; `contains` takes a level and optionally a piece of
    // text.
    testsupport::LogCapture log;
    wxLogMessage("Couldn't connect to server");
    wxLogError("cannot load %s", "missing.png");
    EXPECT_TRUE(log.contains(wxLOG_Message, "Couldn't connect"));
    EXPECT_TRUE(log.contains(wxLOG_Error, "missing.png"));
    EXPECT_FALSE(log.contains(wxLOG_Warning));
}

// ---------------------------------------------------------------------------
// Private install roots.

namespace {
// Uses `stat`, which follows symbolic links, so a link to a directory counts. A missing path gives
// false.
bool isFolder(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}
}  // namespace

TEST(HarnessInstallRoot, EachRootHoldsTheProgramFolders) {
    const std::string first = testsupport::freshInstallRoot();
    const std::string root = testsupport::freshInstallRoot();
    // Each call makes a new root, and `installRoot` reports the latest one.
    EXPECT_NE(first, root);
    EXPECT_EQ(root, testsupport::installRoot());
    const char* tmpdir = std::getenv("TMPDIR");
    // TMPDIR is used when set and non-empty, otherwise /tmp; the root must start with this base.
    const std::string base = std::string(tmpdir && *tmpdir ? tmpdir : "/tmp");
    EXPECT_EQ(root.rfind(base, 0), 0u) << root;
    EXPECT_NE(root.find("/veldo-test-"), std::string::npos) << root;

    // Each folder is the root plus a name with a trailing slash, so the root itself ends in a
    // slash.
    EXPECT_EQ(install::appFolder(), root + "app/");
    EXPECT_EQ(install::logFolder(), root + "log/");
    EXPECT_EQ(install::tmpFolder(), root + "tmp/");
    for (const std::string& folder : {install::appFolder(), install::appFolder() + "JSON/", install::logFolder(),
                                      install::tmpFolder()})
        EXPECT_TRUE(isFolder(folder)) << folder;
    EXPECT_TRUE(std::filesystem::is_empty(install::appFolder() + "JSON"));
    // `images` is a symbolic link into the source tree's images folder rather than a copy.
    EXPECT_EQ(std::filesystem::read_symlink(install::appFolder() + "images"),
              std::filesystem::path(VELDO_SOURCE_DIR) / "images");
}

TEST(HarnessStartState, EachTestBeginsAsTheProgramDoesWhateverRanBefore) {
    // What earlier tests in the same process leave behind.
    const std::string oldRoot = testsupport::installRoot();
    // Saved so the last check can show the numeric locale was put back.
    const std::string startNumeric = std::setlocale(LC_NUMERIC, nullptr);
    // Fills the language rows that the checks below expect to be empty again.
    CopyLanguage(2);
    g_language = 2;
    b_connected = true;
    s_ipaddress = "127.0.0.1:9";
    s_pdffile[199] = "/tmp/staged.pdf";
    s_pdfpagename[199] = "Scan_200";
    i_pdfindex = 200;
    b_lastsettingleftalone = true;
    b_profilesleftalone = true;
    i_seqlength = 3;
    g_slbalred = -20;
    j_profiles = nlohmann::json::object();
    v_fileformat = {"<FP>"};
    // `c_logonname` points at stack storage; the restore must reset it to null.
    char name[] = "someone";
    c_logonname = name;
    g_aboutwinid = 7;
    scanner::requestLimits().connectMs = 1;
    // A top-level frame left behind, never shown; the restore must destroy it.
    new wxFrame(nullptr, wxID_ANY, "left over");
    // Switches to whichever of "C" and "C.UTF-8" is not current, so the check at the end can see a
    // change.
    std::setlocale(LC_NUMERIC, startNumeric == "C" ? "C.UTF-8" : "C");

    // Restoring also replaces the install root and deletes the old one, as the next checks show.
    testsupport::restoreStartState();

    EXPECT_TRUE(wxTopLevelWindows.empty());
    EXPECT_NE(testsupport::installRoot(), oldRoot);
    EXPECT_FALSE(std::filesystem::exists(oldRoot));
    EXPECT_EQ(install::appFolder(), testsupport::installRoot() + "app/");
    for (const LangRow& row : langTextRows()) EXPECT_TRUE(row.target->empty()) << row.name;
    for (const PictureRow& row : langPictureRows()) EXPECT_TRUE(row.target->empty()) << row.name;
    EXPECT_EQ(g_language, 0);
    EXPECT_FALSE(b_connected);
    EXPECT_EQ(s_ipaddress, "");
    EXPECT_EQ(s_pdffile[199], "");
    EXPECT_EQ(s_pdfpagename[199], "");
    EXPECT_EQ(i_pdfindex, 0);
    EXPECT_FALSE(b_lastsettingleftalone);
    EXPECT_FALSE(b_profilesleftalone);
    EXPECT_EQ(i_seqlength, 6);
    EXPECT_EQ(g_slbalred, 0);
    EXPECT_TRUE(j_profiles.is_null());
    EXPECT_TRUE(v_fileformat.empty());
    EXPECT_EQ(c_logonname, nullptr);
    EXPECT_EQ(g_aboutwinid, 0);
    // Compares against a default-constructed `RequestLimits`, so the expected value follows the
    // struct's default.
    EXPECT_EQ(scanner::requestLimits().connectMs, scanner::RequestLimits{}.connectMs);
    EXPECT_EQ(std::setlocale(LC_NUMERIC, nullptr), startNumeric);
}

TEST(HarnessInstallRoot, RemovalNeverFollowsTheImagesLink) {
    // A folder outside the root, reached through a link inside it, as the
    // repository's pictures are.
    char outsidePattern[] = "/tmp/veldo-outside-XXXXXX";
    // `mkdtemp` replaces the X's in place, so `outsidePattern` then holds the created path.
    ASSERT_NE(mkdtemp(outsidePattern), nullptr);
    const std::string outside = outsidePattern;
    std::ofstream(outside + "/keep.png") << "picture";

    const std::string root = testsupport::freshInstallRoot();
    // A directory link inside app/ that points outside the root, like the images link.
    std::filesystem::create_directory_symlink(outside, root + "app/elsewhere");
    std::ofstream(install::appFolder() + "JSON/lastsetting.json") << "{}";
    // Deletes the root, including the link itself, but not the folder the link points to.
    testsupport::removeInstallRoots();

    EXPECT_FALSE(std::filesystem::exists(root));
    EXPECT_TRUE(std::filesystem::exists(outside + "/keep.png"));
    // The outside folder is removed here by the test itself, since the harness never touched it.
    std::filesystem::remove_all(outside);
    // The next use makes a new root.
    EXPECT_TRUE(isFolder(install::appFolder() + "JSON"));
}

TEST(HarnessInstallRoot, RootsOfVanishedProcessesAreSweptAway) {
    char basePattern[] = "/tmp/veldo-sweep-XXXXXX";
    ASSERT_NE(mkdtemp(basePattern), nullptr);
    const std::string base = basePattern;
    // The child exits at once and is reaped, so its pid names a process that has already ended.
    pid_t child = fork();
    if (child == 0) _exit(0);
    ASSERT_GT(child, 0);
    waitpid(child, nullptr, 0);
    // With owner 0 no .owner file is written, like a root still being made.
    auto makeRoot = [&base](const std::string& name, long owner) {
        std::filesystem::create_directories(base + "/" + name + "/app/JSON");
        if (owner != 0) std::ofstream(base + "/" + name + "/.owner") << owner << "\n";
    };
    makeRoot("veldo-test-stale", child);       // its process is gone
    makeRoot("veldo-test-live", getpid());     // still running
    makeRoot("veldo-test-new", 0);             // being made, no owner yet

    // A test process in that temporary folder sweeps when it makes its root.
    // It starts as this one did: through the emulator in a cross build.
    const std::string self = std::filesystem::read_symlink("/proc/self/exe");
    // TMPDIR points the child at the private base. The launcher macro comes before the program,
    // the filter runs one GuiTest whose setup makes a root, and output is discarded.
    const std::string command = "TMPDIR='" + base + "' " VELDO_TEST_PROGRAM_LAUNCHER "'" + self +
                                "' --gtest_filter=HarnessGuiTest.RunsInItsOwnRoot >/dev/null 2>&1";
    // `std::system` returns 0 only when the command runs and exits with status 0.
    EXPECT_EQ(std::system(command.c_str()), 0);

    EXPECT_FALSE(std::filesystem::exists(base + "/veldo-test-stale"));
    EXPECT_TRUE(std::filesystem::exists(base + "/veldo-test-live"));
    EXPECT_TRUE(std::filesystem::exists(base + "/veldo-test-new"));
    int roots = 0;
    // Expected: the stale root is swept, the live and ownerless roots stay, and the child's own
    // root is gone, leaving 2.
    for (const auto& entry : std::filesystem::directory_iterator(base)) roots += entry.is_directory();
    EXPECT_EQ(roots, 2) << "the child's own root was not removed at its exit";
    std::filesystem::remove_all(base);
}

class HarnessGuiTest : public GuiTest {};

TEST_F(HarnessGuiTest, RunsInItsOwnRoot) {
    // The app folder lies inside the root made for this test; `rfind` at position 0 checks for a
    // prefix.
    EXPECT_EQ(install::appFolder().rfind(testsupport::installRoot(), 0), 0u);
    EXPECT_TRUE(isFolder(install::appFolder() + "JSON"));
}

TEST_F(HarnessGuiTest, PumpsTimersAndDestroysWindowsWithoutClosing) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "left open");
    frame->Show();
    bool closeHandlerRan = false;
    // Records whether a close event ever reaches the frame; `Skip` keeps the default handling.
    frame->Bind(wxEVT_CLOSE_WINDOW, [&closeHandlerRan](wxCloseEvent& event) {
        closeHandlerRan = true;
        event.Skip();
    });
    int ticks = 0;
    // The frame is the timer's owner, so its ticks arrive as `wxEVT_TIMER` on the frame.
    wxTimer timer(frame);
    frame->Bind(wxEVT_TIMER, [&ticks](wxTimerEvent&) { ++ticks; });
    timer.Start(20);
    // `pumpUntil` runs events until the predicate holds or the time limit in milliseconds passes.
    // Three 20 ms ticks need about 60 ms, well within 2000.
    EXPECT_TRUE(pumpUntil([&ticks] { return ticks >= 3; }, 2000));
    timer.Stop();
    // A predicate that never holds makes `pumpUntil` return false after the 30 ms limit.
    EXPECT_FALSE(pumpUntil([] { return false; }, 30));

    // Windows are destroyed without close events, so `closeHandlerRan` stays false.
    destroyAllWindows();
    EXPECT_TRUE(wxTopLevelWindows.empty());
    EXPECT_FALSE(closeHandlerRan);
}

TEST_F(HarnessGuiTest, TestFrameIsTheRealFrameWithItsMembersVisible) {
    // `create` returns the frame already shown as a top-level window, with both timers running.
    TestFrame* frame = TestFrame::create();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->IsShown());
    EXPECT_EQ(frame->GetParent(), nullptr);
    EXPECT_NE(frame->mtxtSSessionId, nullptr);
    EXPECT_NE(frame->gridSetting, nullptr);
    EXPECT_TRUE(frame->tmrScanStatus.IsRunning());
    EXPECT_TRUE(frame->tmrSession.IsRunning());
    // Pumping for 50 ms lets the frame's startup events and timers run before teardown.
    pumpEvents(50);
    // GuiTest destroys it.
}

// The frame's members are reachable through TestFrame.
static_assert(std::is_same_v<decltype(&TestFrame::mtxtSSessionId), wxTextCtrl* GUIFrame::*>);
// Taking `&TestFrame::member` gives a pointer to member of the class that declares the name. These
// types show each name is the `GUIFrame` or `VELDOFrame` member itself, reached through
// `TestFrame`, not a new declaration.
static_assert(std::is_same_v<decltype(&TestFrame::tmrScanStatus), wxTimer GUIFrame::*>);
static_assert(std::is_same_v<decltype(&TestFrame::bmpLogPress), wxBitmap VELDOFrame::*>);
static_assert(std::is_same_v<decltype(&TestFrame::On_StartSession_Click), void (VELDOFrame::*)(wxCommandEvent&)>);
static_assert(std::is_same_v<decltype(&TestFrame::OnActivate), void (GUIFrame::*)(wxActivateEvent&)>);

// ---------------------------------------------------------------------------
// Sample pages: what the simulator serves must decode like a scanner's pages.

TEST(HarnessSamplePages, PicturesDecodeWithTheirSizeAndResolution) {
    // JPEG and TIFF decoding needs these handlers registered.
    wxInitAllImageHandlers();
    struct Case {
        std::string bytes;
        wxBitmapType type;
        int width, height, dpi;
    } cases[] = {
        {samplepages::jpeg(250, 330, 300, 3), wxBITMAP_TYPE_JPEG, 256, 336, 300},
        {samplepages::tiff(250, 330, 200, 3), wxBITMAP_TYPE_TIFF, 250, 330, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        wxMemoryInputStream stream(c.bytes.data(), c.bytes.size());
        wxImage image;
        ASSERT_TRUE(image.LoadFile(stream, c.type));
        EXPECT_EQ(image.GetWidth(), c.width);
        EXPECT_EQ(image.GetHeight(), c.height);
        EXPECT_EQ(image.GetOptionInt(wxIMAGE_OPTION_RESOLUTIONX), c.dpi);
        // Pixel (2, 2) lies in the dark frame around the page.
        EXPECT_EQ(image.GetRed(2, 2), 0);                                       // the frame
        // Near the bottom middle is page white; for the TIFF that is pixel (125, 300).
        EXPECT_EQ(image.GetRed(c.width / 2, c.height - 30), 255);              // the page
        // Marks sit 16 pixels apart from x = 16 plus 4: the third is at x = 52 and must be dark,
        // and a fourth would be at x = 68 and must be white, both at y = 40.
        EXPECT_EQ(image.GetRed(2 * 8 + 2 * 16 + 4, 40), 0);                     // the third mark
        EXPECT_EQ(image.GetRed(2 * 8 + 3 * 16 + 4, 40), 255);                   // no fourth one
    }
}

TEST(HarnessSamplePages, PdfPagesLoadAndMerge) {
    // Turns off PoDoFo's own logging so loading produces no output.
    PoDoFo::PdfError::EnableLogging(false);
    const std::string first = samplepages::pdf("Simulated page 1");
    const std::string second = samplepages::pdf("Simulated page 2");
    PoDoFo::PdfMemDocument merged;
    // PoDoFo takes the buffer length as a `long`, hence the cast.
    merged.LoadFromBuffer(first.data(), static_cast<long>(first.size()));
    EXPECT_EQ(merged.GetPageCount(), 1);
    PoDoFo::PdfMemDocument page;
    page.LoadFromBuffer(second.data(), static_cast<long>(second.size()));
    // `Append` adds the second document's page after the first, giving two pages.
    merged.Append(page);
    EXPECT_EQ(merged.GetPageCount(), 2);
}
