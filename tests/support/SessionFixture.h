// The fixture of the tests that work in an open session: a scanner that
// answers like a scanner (the simulator or the embedded scanner) and the
// frame, then (openSession) the scanner's address typed and Start Session
// pressed, with helpers for what such tests set and look at on the
// simulator. The same prelude as plain functions for a single test of
// another suite.
#pragma once

#include "scanner/ScannerGlobals.h"
#include "support/EmbeddedScanner.h"
#include "support/GuiTest.h"
#include "support/ScannerPresets.h"
#include "support/ScannerSimulator.h"
#include "support/TestFrame.h"

#include <string>
#include <type_traits>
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

// Takes the scanner a fixture runs: the simulator, whose answers the test
// sets (made to answer like a scanner giving out the fixture's session id),
// or the embedded scanner, which answers so of itself.
template <class Scanner>
class SessionFixtureWith : public GuiTest {
protected:
    explicit SessionFixtureWith(std::string sessionId = "S-17")
        : scanner(madeFor(sessionId)), m_sessionId(std::move(sessionId)) {}

    // The scanner answers like a scanner giving out this fixture's session
    // id; the frame is made. No session is open yet.
    void SetUp() override {
        GuiTest::SetUp();
        if constexpr (std::is_same_v<Scanner, ScannerSimulator>) {
            testsupport::answerLikeAScanner(scanner, m_sessionId);
        }
        frame = TestFrame::create();
    }

    // Types the scanner's address and presses Start Session; the test goes
    // no further unless the session opened.
    void openSession() {
        testsupport::startSession(frame, scanner.address());
        ASSERT_TRUE(b_connected);
    }

    // Presses a button through its binding, as the operator's click reaches
    // the frame.
    void clickOn(wxWindow* button) {
        wxCommandEvent press(wxEVT_BUTTON, button->GetId());
        press.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(press);
    }

    // The simulator's answer for one page.
    void servePage(int page, const std::string& contentType, const std::string& body, int status = 200) {
        scanner.setReply("GET", "/api/session/image/" + std::to_string(page), {status, contentType, body});
    }

    // The scan status the simulator reports: `scanned` pages, in `state`.
    void setScanStatus(int scanned, const std::string& state = "Done Scanning") {
        scanner.setReply("GET", "/api/session", {200, "application/json", testsupport::scanStatusAnswer(scanned, state)});
    }

    // The requests to `path` (without query, exact) with `method`, in order.
    // How many page requests of any page the scanner received.
    std::size_t pageRequests() const {
        std::size_t n = 0;
        for (const auto& request : scanner.requests())
            if (request.path.rfind("/api/session/image/", 0) == 0) ++n;
        return n;
    }

    auto requestsTo(const std::string& path, const std::string& method = "GET") const {
        return scanner.requests(method, path);
    }

    Scanner scanner;
    TestFrame* frame = nullptr;
    wxCommandEvent click{wxEVT_BUTTON};

private:
    static Scanner madeFor(const std::string& sessionId) {
        if constexpr (std::is_constructible_v<Scanner, const std::string&>) {
            return Scanner(sessionId);
        } else {
            return Scanner();
        }
    }

    std::string m_sessionId;
};

using SessionFixture = SessionFixtureWith<ScannerSimulator>;
using EmbeddedSessionFixture = SessionFixtureWith<EmbeddedScanner>;
