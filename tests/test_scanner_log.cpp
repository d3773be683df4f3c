// Fetching the scanner's log: the question, the session ended, the text
// added to the Log page and saved under a name of its time.
#include "scanner/ScannerGlobals.h"
#include "scanner/ScannerLogFile.h"
#include "settings/SettingsGlobals.h"
#include "support/DialogTesting.h"
#include "support/GuiTest.h"
#include "support/ScannerPresets.h"
#include "support/ScannerSimulator.h"
#include "support/SessionFixture.h"
#include "support/TestFrame.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <thread>

namespace {

using testsupport::readFile;

const long kQuestion = wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION;
const char* const kConfirm = "The current Session will End, Continue?";

// Clicks the log button, answers the question Yes and expects the boxes
// given after it.
#define FETCH_LOG_THEN(...)                                                                               \
    wxTEST_DIALOG(frame->On_bpGetLog_Clicked(click), ExpectMessageBox(kConfirm, "info", kQuestion, wxID_YES), \
                  __VA_ARGS__)
#define FETCH_LOG() \
    wxTEST_DIALOG(frame->On_bpGetLog_Clicked(click), ExpectMessageBox(kConfirm, "info", kQuestion, wxID_YES))

class LogTest : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        frame->CIpAdd->SetValue(wxString::FromUTF8(scanner.address()));
        openSession();
        scanner.clearRequests();
    }

    void serveLog(const std::string& body, int status = 200) {
        scanner.setReply("GET", "/api/scanner/log", {status, "text/plain", body});
    }

    std::string shownPath() const { return std::string(frame->mtxtLogFile->GetValue().utf8_str()); }

};

}  // namespace

TEST_F(LogTest, AnsweringNoChangesNothing) {
    serveLog("boot\n");
    scanner.clearRequests();
    wxTEST_DIALOG(frame->On_bpGetLog_Clicked(click), ExpectMessageBox(kConfirm, "info", kQuestion, wxID_NO));
    // Nor does closing the box without an answer.
    wxTEST_DIALOG(frame->On_bpGetLog_Clicked(click), ExpectDialog<wxMessageDialog>([](wxMessageDialog* box) {
                      EXPECT_EQ(box->GetMessage(), kConfirm);
                      return wxID_CANCEL;
                  }));
    EXPECT_TRUE(scanner.requests().empty());
    EXPECT_TRUE(b_connected);
    EXPECT_EQ(frame->mtxtSSessionId->GetValue(), "S-17");
    EXPECT_EQ(frame->stcLog->GetText(), "");
}

TEST_F(LogTest, TheSessionEndsThenTheLogIsShownAndSavedAsReceived) {
    const std::string body = "boot\r\nready caf\xe9\nscan 3 pages";
    serveLog(body);
    frame->stcLog->SetText("earlier\n");
    scanner.clearRequests();
    FETCH_LOG();

    const auto requests = scanner.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].method, "DELETE");
    EXPECT_EQ(requests[0].target, "/api/session?SessionId=S-17");
    EXPECT_EQ(requests[1].method, "GET");
    EXPECT_EQ(requests[1].target, "/api/scanner/log");
    EXPECT_FALSE(b_connected);
    EXPECT_EQ(frame->mtxtSSessionId->GetValue(), "");

    EXPECT_EQ(frame->stcLog->GetText(), wxString::FromUTF8("earlier\nboot\r\nready caf\xc3\xa9\nscan 3 pages\n"));
    const std::string path = shownPath();
    ASSERT_EQ(path.compare(0, s_logpath.size(), s_logpath), 0) << path;
    EXPECT_TRUE(std::regex_match(path.substr(s_logpath.size()),
                                 std::regex(R"(scannerlog_\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d\.log)")))
        << path;
    EXPECT_EQ(readFile(path), body);
}

TEST_F(LogTest, WithoutASessionTheEndIsStillSentAndEachFetchAddsTheWholeLog) {
    frame->EndSession();
    scanner.clearRequests();
    serveLog("one\ntwo\n");
    FETCH_LOG();
    EXPECT_EQ(scanner.count("DELETE", "/api/session"), 1u);
    EXPECT_EQ(scanner.requests("DELETE", "/api/session")[0].target, "/api/session?SessionId=");
    const std::string first = shownPath();

    // The next second gets a file of its own. The second is read from the
    // clock the program names its files by, std::time: it moves to a new
    // second up to a few ticks after the precise clock does, so waiting on
    // the precise clock could give the next fetch the first one's name.
    const std::time_t started = std::time(nullptr);
    while (std::time(nullptr) == started) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    serveLog("one\ntwo\nthree");
    FETCH_LOG();
    const std::string second = shownPath();
    EXPECT_NE(second, first);
    EXPECT_EQ(readFile(first), "one\ntwo\n");
    EXPECT_EQ(readFile(second), "one\ntwo\nthree");
    EXPECT_EQ(frame->stcLog->GetText(), "one\ntwo\none\ntwo\nthree\n");

    // An empty log: nothing added, an empty file.
    serveLog("");
    FETCH_LOG();
    EXPECT_EQ(frame->stcLog->GetText(), "one\ntwo\none\ntwo\nthree\n");
    EXPECT_EQ(readFile(shownPath()), "");
    EXPECT_TRUE(wxFileExists(frame->mtxtLogFile->GetValue()));
}

TEST_F(LogTest, TheLogComesFromTheScanPagesAddressWhichLaterRequestsUse) {
    ScannerSimulator other;
    other.setReply("GET", "/api/scanner/log", {200, "text/plain", "other scanner\n"});
    frame->SIPAdd->SetValue(wxString::FromUTF8(other.address()));
    scanner.clearRequests();
    FETCH_LOG();
    // The session ends where it was open.
    EXPECT_EQ(scanner.count("DELETE", "/api/session"), 1u);
    EXPECT_EQ(scanner.count("GET", "/api/scanner/log"), 0u);
    EXPECT_EQ(other.count("GET", "/api/scanner/log"), 1u);
    EXPECT_EQ(s_ipaddress, other.address());
    EXPECT_EQ(frame->stcLog->GetText(), "other scanner\n");
}

TEST_F(LogTest, FailuresLeaveTheNameFieldAsItWas) {
    frame->mtxtLogFile->SetValue("previous.log");

    serveLog("not here", 404);
    FETCH_LOG_THEN(ExpectMessageBox("Image(s) Deleted", "Error", wxOK | wxICON_ERROR));
    serveLog("locked", 423);
    FETCH_LOG_THEN(ExpectMessageBox("Locked (423)", "Error", wxOK | wxICON_ERROR));

    frame->SIPAdd->SetValue(wxString::Format("127.0.0.1:%d", ScannerSimulator::closedPort()));
    FETCH_LOG_THEN(ExpectMessageBox("Couldn't connect to server", "Error", wxOK | wxICON_ERROR));
    EXPECT_EQ(frame->stcLog->GetText(), "");
    EXPECT_EQ(frame->mtxtLogFile->GetValue(), "previous.log");

    // A folder that cannot take the file: the system's reason, and no name
    // of a file that does not exist.
    frame->SIPAdd->SetValue(wxString::FromUTF8(scanner.address()));
    s_ipaddress = scanner.address();
    serveLog("boot\n");
    s_logpath += "missing/";
    FETCH_LOG_THEN(ExpectMessageBox("No such file or directory", "Error", wxOK | wxICON_ERROR));
    EXPECT_EQ(frame->stcLog->GetText(), "boot\n");
    EXPECT_EQ(frame->mtxtLogFile->GetValue(), "previous.log");
}
