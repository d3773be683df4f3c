// The scan status, its timer, and starting and stopping a scan.
#include "scanner/Request.h"
#include "scanner/ScannerGlobals.h"
#include "scanner/TickPacing.h"
#include "support/AnsweringOperator.h"
#include "support/DialogTesting.h"
#include "support/EmbeddedScanner.h"
#include "support/GuiTest.h"
#include "support/LogCapture.h"
#include "support/ScannerPresets.h"
#include "support/ScannerSimulator.h"
#include "support/SessionFixture.h"
#include "support/TestFrame.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

std::string scanStatus(const std::string& scanned, const std::string& percent, const std::string& paper,
                       const std::string& state = "Done Scanning", const std::string& lastError = "",
                       const std::string& stored = "") {
    return R"({"Status":{"NumImagesScanned":)" + scanned + R"(,"NumImagesStored":)" +
           (stored.empty() ? scanned : stored) + R"(,"PercentAvailable":)" + percent + R"(,"PaperDetected":")" +
           paper + R"(","LastError":")" + lastError + R"(","State":")" + state + R"("}})";
}

class ScanTest : public SessionFixture {
protected:
    ScanTest() : SessionFixture("S-5") {}

    void SetUp() override {
        SessionFixture::SetUp();
        openSession();
        scanner.clearRequests();
    }

    // Only the event's source; the frame's own timers tick on their own.
    wxTimer scanStatusTimer;
    wxTimerEvent tick{scanStatusTimer};
};

}  // namespace

TEST_F(ScanTest, StatusRecordFillsTheFields) {
    // Every field gets a value of its own, so that no field can be filled
    // from another's member. The ticks here follow each other at once: no
    // wait after an answer.
    tickPacing().answerFactor = 0;
    struct Case {
        std::string answer;
        const char* scanned;
        const char* stored;
        const char* memory;
        const char* paper;
        const char* lastError;
        const char* state;
    };
    const Case cases[] = {
        {scanStatus("3", "87", "1", "Done Scanning", "Jam cleared", "5"), "3", "5", "87%", "Yes", "Jam cleared",
         "Done Scanning"},
        {scanStatus("12", "87.5", "0", "Scanning", "Paper jam", "7"), "12", "7", "87.5%", "No", "Paper jam",
         "Scanning"},
        {scanStatus("0", "5", "2", "Ready", "", "2.5"), "0", "2.5", "5%", "Yes", "", "Ready"},
        {scanStatus("4", "\"61\"", "0", "Done Scanning", "Cover open", "\"4\""), "4", "\"4\"", "\"61\"%", "No",
         "Cover open", "Done Scanning"},
    };
    // Read by the caller that needs a fresh count, and by the timer's tick.
    const std::pair<const char*, std::function<bool()>> reads[] = {
        {"GetScanStatus", [this] { return frame->GetScanStatus(); }},
        {"tick",
         [this] {
             frame->OnTimer2Start(tick);
             return true;
         }},
    };
    for (const Case& c : cases) {
        for (const auto& [how, read] : reads) {
            SCOPED_TRACE(std::string(how) + " " + c.answer);
            for (wxTextCtrl* field : {frame->mtxtImagesScanned, frame->mtxtSImagesScanned, frame->mtxtImagesStored,
                                      frame->mtxtMemoryAvailable, frame->mtxtPaperDetected, frame->mtxtLastError,
                                      frame->mtxtStatus})
                field->SetValue("before");
            g_imagescanned = -1;
            g_state = "before";
            scanner.setReply("GET", "/api/session", {200, "application/json", c.answer});
            ASSERT_TRUE(read());
            EXPECT_EQ(frame->mtxtImagesScanned->GetValue(), c.scanned);
            EXPECT_EQ(frame->mtxtSImagesScanned->GetValue(), c.scanned);
            EXPECT_EQ(g_imagescanned, std::stoi(c.scanned));
            EXPECT_EQ(frame->mtxtImagesStored->GetValue(), c.stored);
            EXPECT_EQ(frame->mtxtMemoryAvailable->GetValue(), c.memory);
            EXPECT_EQ(frame->mtxtPaperDetected->GetValue(), c.paper);
            EXPECT_EQ(frame->mtxtLastError->GetValue(), c.lastError);
            EXPECT_EQ(frame->mtxtStatus->GetValue(), c.state);
            EXPECT_EQ(g_state, c.state);
        }
    }
    EXPECT_EQ(scanner.requests().back().target, "/api/session?SessionId=S-5");
    EXPECT_EQ(scanner.requests().back().method, "GET");
}

TEST_F(ScanTest, AFailedReadChangesNothing) {
    scanner.setReply("GET", "/api/session", {200, "application/json", scanStatus("3", "50", "1")});
    ASSERT_TRUE(frame->GetScanStatus());

    bool result = true;
    scanner.setReply("GET", "/api/session", {404, "application/json", ""});
    wxTEST_DIALOG(result = frame->GetScanStatus(), ExpectMessageBox("Image(s) Deleted", "Error", wxOK | wxICON_ERROR));
    EXPECT_FALSE(result);

    // Not the record: a member missing, or of another type.
    for (const std::string& body : {std::string(R"({"Status":{"NumImagesScanned":9}})"),
                                    scanStatus("\"9\"", "50", "1"),
                                    std::string(R"({"Status":{"NumImagesScanned":9,"NumImagesStored":9,)"
                                                R"("PercentAvailable":1,"PaperDetected":0,"LastError":"",)"
                                                R"("State":"Scanning"}})"),
                                    std::string("not json")}) {
        SCOPED_TRACE(body);
        scanner.setReply("GET", "/api/session", {200, "application/json", body});
        result = true;
        wxTEST_DIALOG(result = frame->GetScanStatus(),
                      ExpectMessageBox("The scanner sent an answer that cannot be read", "Error", wxOK | wxICON_ERROR));
        EXPECT_FALSE(result);
    }
    EXPECT_EQ(frame->mtxtImagesScanned->GetValue(), "3");
    EXPECT_EQ(g_imagescanned, 3);
    EXPECT_EQ(g_state, "Done Scanning");

    // A scanner that accepts the connection and never answers is given up.
    scanner::requestLimits().statusMs = 500;
    scanner.setReply("GET", "/api/session", {200, "application/json", scanStatus("7", "50", "1"), 10000});
    wxTEST_DIALOG(result = frame->GetScanStatus(),
                  ExpectMessageBox("Timeout was reached", "Error", wxOK | wxICON_ERROR));
    EXPECT_FALSE(result);
    EXPECT_EQ(g_imagescanned, 3);
}

TEST_F(ScanTest, HiddenStatusButtonLeavesTheCountAndTheStatusField) {
    frame->mtxtStatus->SetValue("Ready");
    g_imagescanned = 1;
    scanner.setReply("GET", "/api/session",
                     {200, "application/json", scanStatus("6", "40", "1", "Scanning", "Feeder empty", "9")});
    frame->On_GetStatus_Click(click);
    EXPECT_EQ(frame->mtxtImagesScanned->GetValue(), "6");
    EXPECT_EQ(frame->mtxtSImagesScanned->GetValue(), "6");
    EXPECT_EQ(frame->mtxtImagesStored->GetValue(), "9");
    EXPECT_EQ(frame->mtxtMemoryAvailable->GetValue(), "40%");
    EXPECT_EQ(frame->mtxtPaperDetected->GetValue(), "Yes");
    EXPECT_EQ(frame->mtxtLastError->GetValue(), "Feeder empty");
    EXPECT_EQ(g_state, "Scanning");
    EXPECT_EQ(frame->mtxtStatus->GetValue(), "Ready");
    EXPECT_EQ(g_imagescanned, 1);
}

TEST_F(ScanTest, StartScan) {
    // The scanner reports "Scanning": nothing is sent, nothing shown, and
    // only the deletion flag changes.
    b_allimagedelete = true;
    b_scanned = true;
    scanner.setReply("GET", "/api/scanner/status",
                     {200, "application/json", R"({"Status":{"ScannerState":"Scanning","Mdl":"M"}})"});
    frame->On_StartScan_Click(click);
    EXPECT_FALSE(b_allimagedelete);
    EXPECT_EQ(scanner.count("POST", "/api/session/StartScan"), 0u);
    EXPECT_TRUE(b_scanned);
    b_scanned = false;
    b_allimagedelete = true;
    frame->On_StartScan_Click(click);
    EXPECT_FALSE(b_scanned);
    EXPECT_FALSE(b_allimagedelete);

    // Another case of the word is not the guard's.
    scanner.setReply("GET", "/api/scanner/status",
                     {200, "application/json", R"({"Status":{"ScannerState":"scanning","Mdl":"M"}})"});
    scanner.setReply("POST", "/api/session/StartScan", {200, "application/json", "{}"});
    b_allimagedelete = true;
    frame->On_StartScan_Click(click);
    const auto started = scanner.requests("POST", "/api/session/StartScan");
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].target, "/api/session/StartScan?SessionId=S-5");
    EXPECT_EQ(started[0].body, "");
    EXPECT_EQ(started[0].header("Content-Length"), "0");
    EXPECT_TRUE(b_scanned);
    EXPECT_FALSE(b_allimagedelete);

    scanner.setReply("POST", "/api/session/StartScan", {423, "application/json", "{}"});
    wxTEST_DIALOG(frame->On_StartScan_Click(click), ExpectMessageBox("Locked (423)", "Error", wxOK | wxICON_ERROR));
    EXPECT_FALSE(b_scanned);

    // Unreachable: libcurl's text, and the flag stays whatever it was.
    frame->CIpAdd->SetValue(wxString::Format("127.0.0.1:%d", ScannerSimulator::closedPort()));
    for (bool before : {true, false}) {
        SCOPED_TRACE(before);
        b_scanned = before;
        b_allimagedelete = true;
        testsupport::LogCapture log;  // the scanner-status request only logs
        wxTEST_DIALOG(frame->On_StartScan_Click(click),
                      ExpectMessageBox("Couldn't connect to server", "Error", wxOK | wxICON_ERROR));
        EXPECT_EQ(b_scanned, before);
        EXPECT_FALSE(b_allimagedelete);
    }
}

TEST_F(ScanTest, StopScan) {
    scanner.setReply("POST", "/api/session/StopScan", {200, "application/json", "{}"});
    frame->On_StopScan_Click(click);
    const auto stopped = scanner.requests("POST", "/api/session/StopScan");
    ASSERT_EQ(stopped.size(), 1u);
    EXPECT_EQ(stopped[0].target, "/api/session/StopScan?SessionId=S-5");
    EXPECT_EQ(stopped[0].header("Content-Length"), "0");

    scanner.setReply("POST", "/api/session/StopScan", {406, "application/json", "{}"});
    wxTEST_DIALOG(frame->On_StopScan_Click(click),
                  ExpectMessageBox("Parameter invalid (406)", "Error", wxOK | wxICON_ERROR));

    // Unreachable: no box of its own, a log message.
    testsupport::LogCapture log;
    frame->CIpAdd->SetValue(wxString::Format("127.0.0.1:%d", ScannerSimulator::closedPort()));
    frame->On_StopScan_Click(click);
    EXPECT_TRUE(log.contains(wxLOG_Message, "Couldn't connect to server"));

    frame->CIpAdd->SetValue("");
    wxTEST_DIALOG(frame->On_StopScan_Click(click),
                  ExpectMessageBox("Empty Scanner Name or IP Address", "Exclamation", wxOK | wxICON_EXCLAMATION));
    EXPECT_EQ(frame->SIPAdd->GetValue(), "");
}

TEST_F(ScanTest, TheTimerReadsTheStatusEverySecondWhileASessionIsOpen) {
    scanner.setReply("GET", "/api/session", {200, "application/json", scanStatus("2", "90", "1", "Scanning")});
    ASSERT_TRUE(pumpUntil([&] { return frame->mtxtImagesScanned->GetValue() == "2"; }, 3000));

    frame->EndSession();
    scanner.clearRequests();
    pumpEvents(1500);
    EXPECT_EQ(scanner.count("GET", "/api/session"), 0u);
}

TEST_F(ScanTest, NoTimerTickWhileATimersBoxIsOpen) {
    wxTimer sessionTimer;
    wxTimerEvent sessionTick(sessionTimer);
    scanner.setReply("GET", "/api/session", {520, "application/json", ""});

    // The keep-alive's box holds the status timer back, and the other way
    // round; ticks keep arriving in each box's own event loop.
    std::size_t readsWhileOpen = 0;
    wxTEST_DIALOG(frame->OnTimerStart(sessionTick), ExpectDialog<wxMessageDialog>([&](wxMessageDialog*) {
                      frame->OnTimer2Start(tick);
                      frame->OnTimerStart(sessionTick);
                      readsWhileOpen = scanner.count("GET", "/api/session");
                      return wxID_OK;
                  }));
    EXPECT_EQ(readsWhileOpen, 1u);
    wxTEST_DIALOG(frame->OnTimer2Start(tick), ExpectDialog<wxMessageDialog>([&](wxMessageDialog*) {
                      frame->OnTimer2Start(tick);
                      frame->OnTimer2Start(tick);
                      frame->OnTimerStart(sessionTick);
                      readsWhileOpen = scanner.count("GET", "/api/session");
                      return wxID_OK;
                  }));
    EXPECT_EQ(readsWhileOpen, 2u);

    // Once the box is closed the next tick asks again: the read failed at
    // once, and held nothing.
    scanner.setReply("GET", "/api/session", {200, "application/json", scanStatus("6", "90", "1", "Scanning")});
    frame->OnTimer2Start(tick);
    EXPECT_EQ(scanner.count("GET", "/api/session"), 3u);
    EXPECT_EQ(frame->mtxtImagesScanned->GetValue(), "6");
}

// A scanner that stops answering in the middle of a session, on the
// frame's own timer path. Limits and waits are shortened so that the cases
// run in moments; the ticks are driven here, faster than the frame's timer.
class StalledScannerTest : public EmbeddedSessionFixture {
protected:
    StalledScannerTest() : EmbeddedSessionFixture("E-7") {}

    void SetUp() override {
        tickPacing().firstRetry = std::chrono::milliseconds(400);
        tickPacing().longestRetry = std::chrono::milliseconds(800);
        EmbeddedSessionFixture::SetUp();
        frame->tmrScanStatus.Stop();
        // The session opens within the usual limits: its requests are not
        // what is checked, and on a busy machine one may take longer than
        // the short limit below.
        openSession();
        if (HasFatalFailure()) return;
        scanner::requestLimits().statusMs = 200;
        scanner.clearRequests();
    }

    // Ticks every 20 ms for `ms`.
    void tickFor(int ms) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < until) {
            frame->OnTimer2Start(tick);
            pumpEvents(20);
        }
    }

    // Ticks every 20 ms until `reads` status reads have come, 20 s at most:
    // on a busy machine each read and box takes longer than the waits
    // checked, so a fixed time would see fewer of them.
    void tickUntilReads(std::size_t reads) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (scanner.count("GET", "/api/session") < reads && std::chrono::steady_clock::now() < until) {
            frame->OnTimer2Start(tick);
            pumpEvents(20);
        }
    }

    // Milliseconds between the arrivals of the status reads.
    std::vector<long> gapsBetweenReads() const {
        const auto reads = scanner.requests("GET", "/api/session");
        std::vector<long> gaps;
        for (std::size_t i = 1; i < reads.size(); ++i)
            gaps.push_back(static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                 reads[i].headArrived - reads[i - 1].headArrived)
                                                 .count()));
        return gaps;
    }

    wxTimer scanStatusTimer;
    wxTimerEvent tick{scanStatusTimer};
};

TEST_F(StalledScannerTest, ASilentScannerIsAskedLessAndLessOftenAndUsedAgainOnceItAnswers) {
    testsupport::AnsweringOperator operatorAnswers;
    scanner.setSilent(true);
    tickUntilReads(4);

    // Each read gave up at the status limit (200 ms, counted from before
    // the read arrived) and showed one box; boxes never stacked, and the
    // waits between reads grew to the longest.
    const auto gaps = gapsBetweenReads();
    ASSERT_GE(gaps.size(), 2u);
    EXPECT_GE(gaps[0], 100 + 400);
    EXPECT_GE(gaps[1], 100 + 800);
    if (gaps.size() > 2) {
        EXPECT_LT(gaps[2], 200 + 1600);
    }
    EXPECT_EQ(operatorAnswers.boxes().size(), gaps.size() + 1);
    for (const auto& box : operatorAnswers.boxes()) {
        EXPECT_EQ(box.message, "Timeout was reached");
        EXPECT_EQ(box.caption, "Error");
    }
    EXPECT_EQ(operatorAnswers.mostOpenAtOnce(), 1);
    EXPECT_TRUE(b_connected);

    // Once it answers, an answer is never given up here, and a wait of
    // failure would be 5 s: far longer than the waits of answers (four
    // times a read, a few milliseconds each, or a few hundred on a busy
    // machine), so that the two never meet. The wait already running is
    // the last failure's (800 ms).
    scanner::requestLimits().statusMs = scanner::RequestLimits{}.statusMs;
    tickPacing().firstRetry = std::chrono::milliseconds(5000);
    tickPacing().longestRetry = std::chrono::milliseconds(5000);
    scanner.setSilent(false);
    scanner.answer("GET", "/api/session", {200, testsupport::scanStatusAnswer(4, "Scanning")});
    const std::size_t boxes = operatorAnswers.boxes().size();
    ASSERT_TRUE(pumpUntil(
        [&] {
            frame->OnTimer2Start(tick);
            return frame->mtxtImagesScanned->GetValue() == "4";
        },
        3000));
    EXPECT_EQ(frame->mtxtStatus->GetValue(), "Scanning");
    // Answered: the next ticks read again without the waits of failure;
    // within 2.5 s, half the wait of a failure, at least twice.
    scanner.clearRequests();
    tickFor(2500);
    EXPECT_GE(scanner.count("GET", "/api/session"), 2u);
    EXPECT_EQ(operatorAnswers.boxes().size(), boxes);
}

TEST_F(StalledScannerTest, ASlowAnswerIsShownAndTheNextReadWaitsFourTimesAsLong) {
    scanner::requestLimits().statusMs = 2000;
    scanner.answer("GET", "/api/session", {200, testsupport::scanStatusAnswer(2, "Scanning"), 250});
    frame->OnTimer2Start(tick);
    EXPECT_EQ(frame->mtxtImagesScanned->GetValue(), "2");
    tickUntilReads(2);
    const auto gaps = gapsBetweenReads();
    ASSERT_FALSE(gaps.empty());
    EXPECT_GE(gaps[0], 4 * 250);
}

// One status read fails at once and its box is closed; then the scanner
// answers again, counting up as it scans. The next ticks read as usual
// rather than after the wait for a scanner that does not answer (15 s),
// and the counts follow the scanner.
TEST_F(ScanTest, AfterAReadThatFailedAtOnceTheNextTicksReadAsUsual) {
    frame->tmrScanStatus.Stop();
    struct Case {
        const char* what;
        ScannerSimulator::Reply failure;
        const char* message;
    };
    const Case cases[] = {
        {"an answer that cannot be read", {200, "application/json", R"({"Status":)"},
         "The scanner sent an answer that cannot be read"},
        {"a dropped connection", {200, "application/json", "", 0, true},
         "Server returned nothing (no headers, no data)"},
        {"an HTTP error status", {520, "application/json", ""}, "Unknown Error (520)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::AnsweringOperator operatorAnswers;
        // The failure lasts until the operator has seen it: a dropped kept
        // connection is tried once more by the library.
        std::atomic<bool> seen{false};
        operatorAnswers.whileOpen = [&] { seen = true; };
        std::atomic<int> failed{0};
        std::atomic<int> answered{0};
        scanner.setHandler("GET", "/api/session", [&](const ScannerSimulator::Request&) {
            if (!seen) {
                ++failed;
                return c.failure;
            }
            return ScannerSimulator::Reply{200, "application/json",
                                           testsupport::scanStatusAnswer(13 + ++answered, "Scanning")};
        });
        scanner.clearRequests();
        frame->mtxtImagesScanned->SetValue("before");
        frame->mtxtSImagesScanned->SetValue("before");

        // Ticks come faster than the timer's here; the bound only rules out
        // the wait for a scanner that does not answer.
        ASSERT_TRUE(pumpUntil(
            [&] {
                frame->OnTimer2Start(tick);
                return frame->mtxtImagesScanned->GetValue() == "16";
            },
            8000));
        EXPECT_EQ(frame->mtxtSImagesScanned->GetValue(), "16");
        EXPECT_EQ(g_imagescanned, 16);
        EXPECT_EQ(frame->mtxtStatus->GetValue(), "Scanning");
        EXPECT_GE(failed, 1);
        EXPECT_EQ(scanner.count("GET", "/api/session"), static_cast<std::size_t>(failed + 3));
        ASSERT_EQ(operatorAnswers.boxes().size(), 1u);
        EXPECT_EQ(operatorAnswers.boxes()[0].message, c.message);
        EXPECT_EQ(operatorAnswers.boxes()[0].caption, "Error");
        EXPECT_EQ(operatorAnswers.mostOpenAtOnce(), 1);
    }
}
