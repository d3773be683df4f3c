// Scanners that are merely slow or plainly built: connections closed without
// a word, answers that take seconds, a close request made while the window
// waits. Each works without an error box, and nothing is left open on the
// scanner that the window does not know of.
#include "scanner/Request.h"
#include "scanner/ScannerGlobals.h"
#include "scanner/TickPacing.h"
#include "support/AnsweringOperator.h"
#include "support/DialogTesting.h"
#include "support/EmbeddedScanner.h"
#include "support/GuiTest.h"
#include "support/LogCapture.h"
#include "support/RealBoxes.h"
#include "support/ScannerPresets.h"
#include "support/SessionFixture.h"
#include "support/TestFrame.h"

#include <gtest/gtest.h>

#include <wx/utils.h>
#include <wx/weakref.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

const std::string kConfigPath = "/api/session/configuration";

class SlowScannerTest : public EmbeddedSessionFixture {
protected:
    SlowScannerTest() : EmbeddedSessionFixture("P-1") {}

    void SetUp() override {
        EmbeddedSessionFixture::SetUp();
        frame->tmrScanStatus.Stop();
        frame->SIPAdd->SetValue(wxString::FromUTF8(scanner.address()));
    }

    // Start Session pressed through the button's binding, on the address
    // typed at the start.
    void openSession() {
        clickOn(frame->bpStartSession);
        ASSERT_TRUE(b_connected);
    }

    wxTimer timer;
    wxTimerEvent tick{timer};
};

}  // namespace

// A server that closes each connection without saying so, at once or a
// moment later without reading the next request that arrived on it: every
// request, those with a body too, goes out again on a new connection, whole
// and once.
TEST_F(SlowScannerTest, RequestsWithABodyAreSentAgainOnANewConnection) {
    for (const auto closing : {EmbeddedScanner::Closing::Late, EmbeddedScanner::Closing::AtOnce}) {
        SCOPED_TRACE(closing == EmbeddedScanner::Closing::Late ? "closed 30 ms later" : "closed at once");
        if (b_connected) clickOn(frame->bpEndSession);
        scanner.setClosing(closing);
        scanner.clearRequests();
        openSession();  // no box: an unexpected one fails the test
        const std::string configuration = testsupport::utf8(frame->mtxtConfigEcho->GetValue());
        wxTEST_DIALOG(clickOn(frame->bpApply), ExpectMessageBox("Configuration Data Sent", "info", wxOK));
        clickOn(frame->bpStartScan);
        EXPECT_TRUE(b_scanned);

        const auto sessions = scanner.requests("POST", "/api/session");
        ASSERT_EQ(sessions.size(), 1u);
        EXPECT_NE(sessions[0].body.find("\"OCPUserName\""), std::string::npos);
        EXPECT_EQ(sessions[0].header("Content-Length"), std::to_string(sessions[0].body.size()));
        const auto puts = scanner.requests("PUT", kConfigPath);
        ASSERT_EQ(puts.size(), 2u);
        for (const auto& put : puts) {
            EXPECT_TRUE(put.chunked);
            EXPECT_EQ(put.body, configuration);
        }
        EXPECT_EQ(scanner.count("GET", kConfigPath), 3u);
        EXPECT_EQ(scanner.count("POST", "/api/session/StartScan"), 1u);
        EXPECT_EQ(frame->gridSetting->GetCellValue(0, 1), "300");
    }
}

// The delays at which the earlier limits failed, against the limits as
// built: each operation is answered, with no box.
TEST_F(SlowScannerTest, AnswersThatTakeSecondsAreWaitedFor) {
    openSession();
    scanner.answer("GET", "/api/session", {200, testsupport::scanStatusAnswer(2, "Scanning"), 2500});
    EXPECT_TRUE(frame->GetScanStatus());
    EXPECT_EQ(frame->mtxtImagesScanned->GetValue(), "2");

    scanner.answer("PUT", kConfigPath, {200, "{}", 3500});
    wxTEST_DIALOG(clickOn(frame->bpApply), ExpectMessageBox("Configuration Data Sent", "info", wxOK));

    scanner.answer("GET", "/api/session", {200, testsupport::scanStatusAnswer(0, "Ready")});
    scanner.answer("POST", "/api/session/StartScan", {200, "{}", 4000});
    b_scanned = false;
    clickOn(frame->bpStartScan);
    EXPECT_TRUE(b_scanned);

    scanner.answer("DELETE", "/api/session", {200, "{}", 1500});
    clickOn(frame->bpEndSession);
    EXPECT_FALSE(b_connected);
    EXPECT_EQ(frame->mtxtSSessionId->GetValue(), "");
    EXPECT_FALSE(frame->bpEndSession->IsEnabled());
}

// Given up after it went out, a Start Scan may still have started the scan:
// the scan status says which, and only a scan that did not start asks the
// operator to try again.
TEST_F(SlowScannerTest, AStartScanGivenUpIsCheckedBeforeTheOperatorIsAskedAgain) {
    openSession();
    scanner::requestLimits().lengthyMs = 400;
    scanner::requestLimits().startWatchMs = 1500;
    scanner.answer("POST", "/api/session/StartScan", {200, "{}", 0, true});

    scanner.answer("GET", "/api/session", {200, testsupport::scanStatusAnswer(0, "Scanning")});
    b_scanned = false;
    clickOn(frame->bpStartScan);  // no box
    EXPECT_TRUE(b_scanned);

    // Pages already came: started too.
    g_imagescanned = 0;
    scanner.answer("GET", "/api/session", {200, testsupport::scanStatusAnswer(3, "Done Scanning")});
    b_scanned = false;
    clickOn(frame->bpStartScan);
    EXPECT_TRUE(b_scanned);

    // Nothing moved while the status was watched: the operator is told,
    // and nothing else changes.
    g_imagescanned = 3;
    b_scanned = false;
    scanner.clearRequests();
    wxTEST_DIALOG(clickOn(frame->bpStartScan),
                  ExpectMessageBox("Timeout was reached", "Error", wxOK | wxICON_ERROR));
    EXPECT_FALSE(b_scanned);
    EXPECT_EQ(scanner.count("POST", "/api/session/StartScan"), 1u);
    EXPECT_GE(scanner.count("GET", "/api/session"), 2u);
}

// The scanner answers Start Scan after the program stopped waiting and
// starts scanning a moment after that: the scan status is watched long
// enough to see it, the scan counts as started, and a second click sends
// nothing.
TEST_F(SlowScannerTest, AStartScanAnsweredLateIsSeenWhenTheScanStartsAMomentLater) {
    openSession();
    scanner::requestLimits().lengthyMs = 300;
    scanner::requestLimits().startWatchMs = 4000;
    scanner.answer("POST", "/api/session/StartScan", {200, "{}", 600});
    std::thread starting;
    scanner.onRequest([&](const EmbeddedScanner::Request& request) {
        if (request.path != "/api/session/StartScan") return;
        starting = std::thread([&] {
            std::this_thread::sleep_for(milliseconds(1200));
            scanner.answer("GET", "/api/scanner/status", {200, R"({"Status":{"ScannerState":"Scanning","Mdl":"MT-900"}})"});
            scanner.answer("GET", "/api/session", {200, testsupport::scanStatusAnswer(1, "Scanning")});
        });
    });
    b_scanned = false;
    clickOn(frame->bpStartScan);  // no box
    if (starting.joinable()) starting.join();
    scanner.onRequest(nullptr);
    EXPECT_TRUE(b_scanned);
    clickOn(frame->bpStartScan);
    EXPECT_EQ(scanner.count("POST", "/api/session/StartScan"), 1u);
}

// Start Scan and Stop Scan wait their own long limit: answered after longer
// than a status read may take, each works without a box or a log message.
TEST_F(SlowScannerTest, StartAndStopScanWaitLongerThanAStatusRead) {
    openSession();
    scanner::requestLimits().statusMs = 300;
    scanner::requestLimits().lengthyMs = 4000;
    scanner::requestLimits().startWatchMs = 500;
    scanner.answer("POST", "/api/session/StartScan", {200, "{}", 900});
    scanner.answer("POST", "/api/session/StopScan", {200, "{}", 900});
    testsupport::LogCapture log;
    b_scanned = false;
    clickOn(frame->bpStartScan);
    EXPECT_TRUE(b_scanned);
    clickOn(frame->bpStopScan);
    EXPECT_FALSE(log.contains(wxLOG_Message, "Timeout was reached"));
    EXPECT_EQ(scanner.count("POST", "/api/session/StartScan"), 1u);
    EXPECT_EQ(scanner.count("POST", "/api/session/StopScan"), 1u);
}

// A scanner that keeps its connections, acts on a request and then drops
// the kept connection without answering: each click that changes the
// scanner reaches it once, on a new connection, and the operator sees what
// the scanner did. A repeat would be refused (its answer is set as soon as
// the first one acts), and reads still use the kept connections.
TEST_F(SlowScannerTest, EachClickThatChangesTheScannerReachesItOnce) {
    using Cut = EmbeddedScanner::Cut;
    scanner.setClosing(EmbeddedScanner::Closing::Kept);
    openSession();
    struct Case {
        const char* name;
        std::string method;
        std::string path;
        EmbeddedScanner::Answer first;
        int repeatStatus;
        std::function<void()> click;
        std::function<void()> check;
    };
    const std::vector<Case> cases = {
        {"Start Scan", "POST", "/api/session/StartScan", {200, "{}"}, 423,
         [&] {
             b_scanned = false;
             clickOn(frame->bpStartScan);  // no box
         },
         [&] { EXPECT_TRUE(b_scanned); }},
        {"Stop Scan", "POST", "/api/session/StopScan", {200, "{}"}, 423, [&] { clickOn(frame->bpStopScan); }, [] {}},
        {"Delete One Image", "DELETE", "/api/session/image/1", {200, "{}"}, 404,
         [&] {
             frame->spDelete1Image->SetValue(1);
             wxTEST_DIALOG(clickOn(frame->bpDelete1Image),
                           ExpectMessageBox("Image(s) Deleted", "Information", wxOK | wxICON_INFORMATION));
         },
         [] {}},
        {"End Session", "DELETE", "/api/session", {200, "{}"}, 404, [&] { clickOn(frame->bpEndSession); },
         [&] {
             EXPECT_FALSE(b_connected);
             EXPECT_EQ(frame->mtxtSSessionId->GetValue(), "");
         }},
        // A second session in the same run.
        {"Start Session", "POST", "/api/session", {200, R"({"SessionId":"P-2"})"}, 423,
         [&] { clickOn(frame->bpStartSession); },
         [&] {
             EXPECT_TRUE(b_connected);
             EXPECT_EQ(frame->mtxtSSessionId->GetValue(), "P-2");
         }},
    };
    for (const Cut cut : {Cut::Closed, Cut::Reset}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (cut == Cut::Closed ? ", closed" : ", reset"));
            EmbeddedScanner::Answer first = c.first;
            first.cut = cut;
            first.cutOnlyWhenKept = true;
            scanner.answer(c.method, c.path, first);
            scanner.onRequest([&](const EmbeddedScanner::Request& request) {
                if (request.method == c.method && request.path == c.path)
                    scanner.answer(c.method, c.path, {c.repeatStatus, "{}"});
            });
            frame->GetScannerStatus();  // leaves a kept connection
            scanner.clearRequests();

            c.click();
            scanner.onRequest(nullptr);
            const auto acted = scanner.requests(c.method, c.path);
            ASSERT_EQ(acted.size(), 1u);
            EXPECT_FALSE(acted[0].keptConnection);
            c.check();

            frame->GetScannerStatus();
            EXPECT_TRUE(scanner.requests("GET", "/api/scanner/status").back().keptConnection);
        }
    }
}

// Failures of one session do not space the status reads of the next.
TEST_F(SlowScannerTest, ANewSessionStartsWithoutTheLastOnesWaits) {
    scanner::requestLimits().statusMs = 200;
    tickPacing().firstRetry = std::chrono::seconds(30);
    openSession();
    testsupport::AnsweringOperator operatorAnswers;
    scanner.answer("GET", "/api/session", {200, "", 0, true});
    frame->OnTimer2Start(tick);
    ASSERT_EQ(operatorAnswers.boxes().size(), 1u);

    scanner.answer("GET", "/api/session", {200, testsupport::scanStatusAnswer(5, "Scanning")});
    clickOn(frame->bpEndSession);
    openSession();
    scanner.clearRequests();
    frame->OnTimer2Start(tick);
    EXPECT_EQ(scanner.count("GET", "/api/session"), 1u);
    EXPECT_EQ(frame->mtxtImagesScanned->GetValue(), "5");
}

// While the window waits for the scanner the busy cursor says so; an answer
// that comes at once shows nothing, so the cursor does not flicker with
// every status tick.
TEST_F(SlowScannerTest, TheWindowShowsThatItIsWaitingWhenItWaits) {
    // What the frame's own indicator shows, read on the window thread.
    struct Watching : scanner::WaitIndicator {
        scanner::WaitIndicator* frames = scanner::waitIndicator();
        int begun = 0;
        Clock::time_point begunAt{};
        bool busyWhileWaiting = false;
        bool busyAfter = true;
        void begin() override {
            frames->begin();
            ++begun;
            begunAt = Clock::now();
            busyWhileWaiting = wxIsBusy();
        }
        void end() override {
            frames->end();
            busyAfter = wxIsBusy();
        }
    } watching;
    ASSERT_NE(watching.frames, nullptr);
    scanner::setWaitIndicator(&watching);
    frame->CIpAdd->SetValue(wxString::FromUTF8(scanner.address()));

    frame->GetScannerStatus();
    EXPECT_EQ(watching.begun, 0);
    EXPECT_EQ(frame->mtxtStatus->GetValue(), "Ready");

    scanner.answer("GET", "/api/scanner/status", {200, R"({"Status":{"ScannerState":"Busy","Mdl":"MT-900"}})", 1500});
    const auto asked = Clock::now();
    frame->GetScannerStatus();
    EXPECT_EQ(frame->mtxtStatus->GetValue(), "Busy");
    EXPECT_EQ(watching.begun, 1);
    EXPECT_GE(watching.begunAt - asked, milliseconds(scanner::kNoticeableWaitMs));
    EXPECT_TRUE(watching.busyWhileWaiting);
    EXPECT_FALSE(watching.busyAfter);
    EXPECT_FALSE(wxIsBusy());
    scanner::setWaitIndicator(watching.frames);
}

// The operator asks to close while a status read holds the window; the read
// fails and its box opens first, holding the input, and the toolkit drops
// the close request it meets. The request is honoured once the box is
// answered: one request is enough.
TEST_F(SlowScannerTest, ACloseRequestMadeWhileTheWindowWaitsIsHonouredOnceTheBoxIsAnswered) {
    frame->Show();
    pumpEvents(200);
    openSession();
    scanner::requestLimits().statusMs = 600;
    const unsigned long window = testsupport::xWindowOf(frame);
    ASSERT_NE(window, 0u);
    scanner.answer("GET", "/api/session", {200, "", 0, true});
    scanner.onRequest([window](const EmbeddedScanner::Request& request) {
        if (request.method == "GET" && request.path == "/api/session")
            testsupport::requestCloseAsTheWindowManagerDoes(window);
    });
    wxWeakRef<wxFrame> alive(frame);
    testsupport::RealBoxes boxes(300);
    scanner.clearRequests();

    frame->OnTimer2Start(tick);
    ASSERT_EQ(boxes.messages().size(), 1u);
    EXPECT_EQ(boxes.messages()[0], "Timeout was reached");
    scanner.onRequest(nullptr);
    // Closing: the scanner status (the path that answers) and the end.
    EXPECT_TRUE(pumpUntil([&] { return !alive; }, 3000));
    EXPECT_EQ(scanner.count("DELETE", "/api/session"), 1u);
}
