// The fixture of the tests that work in an open session: a simulator that
// answers like a scanner and the frame, then (openSession) the simulator's
// address typed and Start Session pressed, with helpers for what such tests
// set and look at on the simulator. The same prelude as plain functions for
// a single test of another suite.
#pragma once

#include "scanner/ScannerGlobals.h"
#include "support/GuiTest.h"
#include "support/ScannerPresets.h"
#include "support/ScannerSimulator.h"
#include "support/TestFrame.h"

#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// Types `address` into the frame and presses Start Session. The session is
// open when b_connected is true.
inline void startSession(TestFrame* frame, const std::string& address) {
    wxCommandEvent click(wxEVT_BUTTON);
    frame->SIPAdd->SetValue(wxString::FromUTF8(address));
    frame->On_StartSession_Click(click);
}

// The simulator answers like a scanner giving out `sessionId`; the frame is
// made and Start Session pressed on the simulator's address.
inline TestFrame* frameInSession(ScannerSimulator& scanner, const std::string& sessionId) {
    answerLikeAScanner(scanner, sessionId);
    TestFrame* frame = TestFrame::create();
    startSession(frame, scanner.address());
    return frame;
}

}  // namespace testsupport

class SessionFixture : public GuiTest {
protected:
    explicit SessionFixture(std::string sessionId = "S-17") : m_sessionId(std::move(sessionId)) {}

    // The simulator answers like a scanner giving out this fixture's
    // session id; the frame is made. No session is open yet.
    void SetUp() override {
        GuiTest::SetUp();
        testsupport::answerLikeAScanner(scanner, m_sessionId);
        frame = TestFrame::create();
    }

    // Types the simulator's address and presses Start Session; the test
    // goes no further unless the session opened.
    void openSession() {
        testsupport::startSession(frame, scanner.address());
        ASSERT_TRUE(b_connected);
    }

    // The scanner's answer for one page.
    void servePage(int page, const std::string& contentType, const std::string& body, int status = 200) {
        scanner.setReply("GET", "/api/session/image/" + std::to_string(page), {status, contentType, body});
    }

    // The scan status the scanner reports: `scanned` pages, in `state`.
    void setScanStatus(int scanned, const std::string& state = "Done Scanning") {
        scanner.setReply("GET", "/api/session", {200, "application/json", testsupport::scanStatusAnswer(scanned, state)});
    }

    // The requests to `path` (without query, exact) with `method`, in order.
    std::vector<ScannerSimulator::Request> requestsTo(const std::string& path, const std::string& method = "GET") const {
        return scanner.requests(method, path);
    }

    ScannerSimulator scanner;
    TestFrame* frame = nullptr;
    wxCommandEvent click{wxEVT_BUTTON};

private:
    std::string m_sessionId;
};
