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
#include "support/RealBoxes.h"
#include "support/ScannerPresets.h"
#include "support/TestFrame.h"

#include <gtest/gtest.h>

#include <wx/utils.h>
#include <wx/weakref.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

const std::string kConfigPath = "/api/session/configuration";

class SlowScannerTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        frame = TestFrame::create();
        frame->tmrScanStatus.Stop();
        frame->SIPAdd->SetValue(wxString::FromUTF8(scanner.address()));
    }

    void clickOn(wxBitmapButton* button) {
        wxCommandEvent click(wxEVT_BUTTON, button->GetId());
        click.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(click);
    }

    void openSession() {
        clickOn(frame->bpStartSession);
        ASSERT_TRUE(b_connected);
    }

    EmbeddedScanner scanner{"P-1"};
    TestFrame* frame = nullptr;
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

    // Nothing moved: the operator is told, and nothing else changes.
    g_imagescanned = 3;
    b_scanned = false;
    wxTEST_DIALOG(clickOn(frame->bpStartScan),
                  ExpectMessageBox("Timeout was reached", "Error", wxOK | wxICON_ERROR));
    EXPECT_FALSE(b_scanned);
    EXPECT_EQ(scanner.count("POST", "/api/session/StartScan"), 3u);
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
