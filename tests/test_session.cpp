// Scanner status, opening, keeping and ending a session, against the
// scanner simulator on loopback.
#include "scanner/Request.h"
#include "scanner/ScannerGlobals.h"
#include "support/AnsweringOperator.h"
#include "support/DialogTesting.h"
#include "support/EmbeddedScanner.h"
#include "support/GuiTest.h"
#include "support/LogCapture.h"
#include "support/RealBoxes.h"
#include "support/ScannerPresets.h"
#include "support/ScannerSimulator.h"
#include "support/SessionFixture.h"
#include "support/TestFrame.h"
#include "support/TestFiles.h"
#include "support/TestPictures.h"

#include <gtest/gtest.h>

#include <wx/weakref.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <atomic>
#include <chrono>

namespace {

using testsupport::samePicture;

// A text of another language, as written here in UTF-8.
wxString text(const char* utf8) { return wxString::FromUTF8(utf8); }

class SessionTest : public SessionFixture {
protected:
    // Start Session pressed through the button's binding, as the operator
    // presses it: these tests are about the button itself.
    void openSession() {
        frame->SIPAdd->SetValue(wxString::FromUTF8(scanner.address()));
        clickOn(frame->bpStartSession);
        ASSERT_TRUE(b_connected);
    }

    wxString picturePath(const char* name) const {
        return wxString::FromUTF8(testsupport::installRoot() + "app/images/Common/" + name);
    }

    // The seven fields the offline reset empties, each given a text of its own.
    std::vector<wxTextCtrl*> statusFields() const {
        return {frame->mtxtImagesScanned, frame->mtxtPaperDetected, frame->mtxtImagesStored,
                frame->mtxtMemoryAvailable, frame->mtxtScannerName, frame->mtxtStatus, frame->mtxtLastError};
    }
    void fillStatusFields() {
        int n = 0;
        for (wxTextCtrl* field : statusFields()) field->SetValue(wxString::Format("field %d", ++n));
    }

    void switchLanguage(int language) {
        frame->ChLang->SetSelection(language);
        wxCommandEvent choice(wxEVT_CHOICE, frame->ChLang->GetId());
        frame->On_ChLang_Change(choice);
    }

    std::vector<wxBitmapButton*> sessionButtons() const {
        return {frame->bpEndSession, frame->bpStartScan, frame->bpStopScan, frame->bpGet1Image,
                frame->bpSettingOK, frame->bpConnect, frame->bpGetStatus, frame->bpApply,
                frame->bpGetLog, frame->bpGetAllImage, frame->bpDeleteallImage};
    }

    void answerLikeAScannerAgain() {
        scanner.clearRoutes();
        testsupport::answerLikeAScanner(scanner, "S-17");
    }
};

}  // namespace

TEST_F(SessionTest, OpeningSendsTheLoginNameAndPutsTheWindowOnline) {
    openSession();

    const auto opened = scanner.requests("POST", "/api/session");
    ASSERT_EQ(opened.size(), 1u);
    const std::string body = std::string("{\"OCPUserName\":\"") + c_logonname + "\"}";
    EXPECT_EQ(opened[0].target, "/api/session");
    EXPECT_EQ(opened[0].body, body);
    EXPECT_EQ(opened[0].header("Content-Length"), std::to_string(body.size()));

    EXPECT_EQ(frame->mtxtSSessionId->GetValue(), "S-17");
    EXPECT_EQ(frame->mtxtCSessionId->GetValue(), "S-17");
    EXPECT_EQ(frame->CIpAdd->GetValue(), wxString::FromUTF8(scanner.address()));
    // Then the scanner status, the configuration sent without a box, and
    // read back twice.
    std::vector<std::string> sequence;
    for (const auto& request : scanner.requests()) sequence.push_back(request.method + " " + request.target);
    const std::vector<std::string> expected = {"POST /api/session",
                                               "GET /api/scanner/status",
                                               "PUT /api/session/configuration?SessionId=S-17",
                                               "GET /api/session/configuration?SessionId=S-17",
                                               "GET /api/session/configuration?SessionId=S-17"};
    EXPECT_EQ(sequence, expected);
    EXPECT_EQ(frame->gridSetting->GetCellValue(0, 1), "300");
    EXPECT_TRUE(samePicture(frame->bmpScannerStatus->GetBitmap(), picturePath("status_online.png")));
    for (wxBitmapButton* button : sessionButtons()) {
        EXPECT_TRUE(button->IsEnabled()) << button->GetId();
    }
    EXPECT_FALSE(frame->bpGetStatus->IsShown());
    // The scanner status was read once the session opened.
    EXPECT_EQ(frame->mtxtStatus->GetValue(), "Ready");
    EXPECT_EQ(frame->mtxtScannerName->GetValue(), "MT-900");

    // A second click while the session is open sends and shows nothing.
    scanner.clearRequests();
    wxCommandEvent again(wxEVT_BUTTON);
    frame->On_StartSession_Click(again);
    EXPECT_TRUE(scanner.requests().empty());
}

// The output-format rule runs as soon as the session is open, also when the
// configuration then cannot be sent: Delete One follows the scanner's type.
TEST_F(SessionTest, DeleteOneFollowsTheOutputTypeAlsoWhenTheConfigurationCannotBeSent) {
    g_scanneroutputformat = "Images";
    frame->pdOutputFormat->SetSelection(0);
    ASSERT_FALSE(frame->bpDelete1Image->IsEnabled());
    scanner.setReply("PUT", "/api/session/configuration", {200, "", "", 0, true});
    frame->SIPAdd->SetValue(wxString::FromUTF8(scanner.address()));
    wxCommandEvent click(wxEVT_BUTTON);
    wxTEST_DIALOG(frame->On_StartSession_Click(click),
                  ExpectMessageBox("Server returned nothing (no headers, no data)", "Error", wxOK | wxICON_ERROR));
    ASSERT_TRUE(b_connected);
    EXPECT_TRUE(frame->bpDelete1Image->IsEnabled());
}

TEST_F(SessionTest, ALoginNameThatIsNotUtf8StillOpensTheSession) {
    // Into the fetched buffer, which stays the program's for the whole run.
    std::strcpy(c_logonname, "op\xe9rateur");
    openSession();
    EXPECT_EQ(scanner.requests("POST", "/api/session").at(0).body, "{\"OCPUserName\":\"op\xef\xbf\xbdrateur\"}");
}

TEST_F(SessionTest, OpeningFailures) {
    // An empty address empties the other field too before the warning.
    frame->CIpAdd->SetValue("stale");
    wxCommandEvent click(wxEVT_BUTTON);
    wxTEST_DIALOG(frame->On_StartSession_Click(click),
                  ExpectMessageBox("Empty Scanner Name or IP Address", "Exclamation", wxOK | wxICON_EXCLAMATION));
    EXPECT_EQ(frame->CIpAdd->GetValue(), "");

    // A refusal is reported by its status and puts the offline picture up.
    const wxBitmap online(picturePath("status_online.png"), wxBITMAP_TYPE_PNG);
    frame->bmpScannerStatus->SetBitmap(online);
    scanner.setReply("POST", "/api/session", {423, "application/json", "{}"});
    frame->SIPAdd->SetValue(wxString::FromUTF8(scanner.address()));
    wxTEST_DIALOG(frame->On_StartSession_Click(click),
                  ExpectMessageBox("Locked (423)", "Error", wxOK | wxICON_ERROR));
    EXPECT_FALSE(b_connected);
    EXPECT_TRUE(samePicture(frame->bmpScannerStatus->GetBitmap(), picturePath("status_offline.png")));
    for (wxBitmapButton* button : sessionButtons()) EXPECT_FALSE(button->IsEnabled()) << button->GetId();
    EXPECT_EQ(scanner.count("GET", "/api/scanner/status"), 0u);

    // No scanner at the address: the library's own text, and nothing else
    // changes, the picture included.
    frame->bmpScannerStatus->SetBitmap(online);
    frame->SIPAdd->SetValue(wxString::Format("127.0.0.1:%d", ScannerSimulator::closedPort()));
    wxTEST_DIALOG(frame->On_StartSession_Click(click),
                  ExpectMessageBox("Couldn't connect to server", "Error", wxOK | wxICON_ERROR));
    EXPECT_FALSE(b_connected);
    EXPECT_EQ(frame->mtxtSSessionId->GetValue(), "");
    EXPECT_TRUE(samePicture(frame->bmpScannerStatus->GetBitmap(), picturePath("status_online.png")));
    for (wxBitmapButton* button : sessionButtons()) EXPECT_FALSE(button->IsEnabled()) << button->GetId();

    // The captions are the current language's.
    switchLanguage(1);
    frame->SIPAdd->SetValue("");
    wxTEST_DIALOG(frame->On_StartSession_Click(click),
                  ExpectMessageBox(text("沒有掃描器名稱或IP地址"), text("注意"), wxOK | wxICON_EXCLAMATION));
    frame->SIPAdd->SetValue(wxString::FromUTF8(scanner.address()));
    wxTEST_DIALOG(frame->On_StartSession_Click(click),
                  ExpectMessageBox(text("已鎖定 (423)"), text("錯誤"), wxOK | wxICON_ERROR));
    frame->SIPAdd->SetValue(wxString::Format("127.0.0.1:%d", ScannerSimulator::closedPort()));
    wxTEST_DIALOG(frame->On_StartSession_Click(click),
                  ExpectMessageBox("Couldn't connect to server", text("錯誤"), wxOK | wxICON_ERROR));
}

TEST_F(SessionTest, KeepAliveReadsTheStateOnlyWhileASessionIsOpen) {
    wxTimer sessionTimer;
    wxTimerEvent tick(sessionTimer);
    frame->OnTimerStart(tick);
    EXPECT_TRUE(scanner.requests().empty());

    openSession();
    scanner.setReply("GET", "/api/session", {200, "application/json", R"({"Status":{"State":"Ready To Scan"}})"});
    scanner.clearRequests();
    frame->OnTimerStart(tick);
    const auto reads = scanner.requests();
    ASSERT_EQ(reads.size(), 1u);
    EXPECT_EQ(reads[0].target, "/api/session?SessionId=S-17");
    EXPECT_EQ(frame->mtxtStatus->GetValue(), "Ready To Scan");

    scanner.setReply("GET", "/api/session", {403, "application/json", "{}"});
    wxTEST_DIALOG(frame->OnTimerStart(tick), ExpectMessageBox("Forbidden (403)", "Error", wxOK | wxICON_ERROR));
    EXPECT_EQ(frame->mtxtStatus->GetValue(), "Ready To Scan");

    // In another language a refusal is captioned in it, while the box of a
    // transport failure keeps the English caption.
    switchLanguage(2);
    wxTEST_DIALOG(frame->OnTimerStart(tick),
                  ExpectMessageBox(text("禁止访问 (403)"), text("错误"), wxOK | wxICON_ERROR));
    scanner.setReply("GET", "/api/session", {200, "application/json", "", 0, true});
    wxTEST_DIALOG(frame->OnTimerStart(tick), ExpectMessageBox("Server returned nothing (no headers, no data)",
                                                              "Error", wxOK | wxICON_ERROR));
    EXPECT_EQ(frame->mtxtStatus->GetValue(), "Ready To Scan");
    EXPECT_TRUE(b_connected);
}

TEST_F(SessionTest, EndingResetsTheWindowWhateverTheStatus) {
    openSession();
    fillStatusFields();
    frame->mtxtSImagesScanned->SetValue("4");
    scanner.setReply("DELETE", "/api/session", {404, "application/json", ""});
    scanner.clearRequests();
    frame->bpGetLog->Disable();  // the end enables it, whatever it was
    frame->bpDelete1Image->Enable();  // and disables this one, which the output format rule may have enabled

    frame->EndSession();  // no box is expected for a 404

    const auto ended = scanner.requests();
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0].method, "DELETE");
    EXPECT_EQ(ended[0].target, "/api/session?SessionId=S-17");
    EXPECT_FALSE(b_connected);
    for (wxTextCtrl* field : statusFields()) EXPECT_EQ(field->GetValue(), "") << field->GetValue();
    EXPECT_EQ(frame->mtxtSSessionId->GetValue(), "");
    EXPECT_EQ(frame->mtxtCSessionId->GetValue(), "");
    EXPECT_EQ(frame->mtxtSImagesScanned->GetValue(), "4");  // not one of the reset's fields
    EXPECT_TRUE(samePicture(frame->bmpScannerStatus->GetBitmap(), picturePath("status_offline.png")));
    for (wxBitmapButton* button : sessionButtons()) {
        EXPECT_EQ(button->IsEnabled(), button == frame->bpGetLog) << button->GetId();
    }
    EXPECT_FALSE(frame->bpDelete1Image->IsEnabled());
}

// The scanner may still hold a session whose end did not reach it: the
// session stays open, as the window shows it, until an end gets through.
TEST_F(SessionTest, EndingWithoutAScannerKeepsTheSessionOpen) {
    openSession();
    switchLanguage(1);
    fillStatusFields();
    s_ipaddress = "127.0.0.1:" + std::to_string(ScannerSimulator::closedPort());
    bool connectedBehindTheBox = true;
    wxTEST_DIALOG(frame->EndSession(),
                  ExpectDialog<wxMessageDialog>([&](wxMessageDialog* box) {
                      connectedBehindTheBox = b_connected;
                      EXPECT_EQ(box->GetMessage(), "Couldn't connect to server");
                      EXPECT_EQ(box->GetTitle(), text("錯誤"));
                      return wxID_OK;
                  }));
    // No timer request while the box is open; then the session is on again.
    EXPECT_FALSE(connectedBehindTheBox);
    EXPECT_TRUE(b_connected);
    EXPECT_EQ(frame->mtxtSSessionId->GetValue(), "S-17");
    EXPECT_EQ(frame->mtxtCSessionId->GetValue(), "S-17");
    int n = 0;
    for (wxTextCtrl* field : statusFields()) EXPECT_EQ(field->GetValue(), wxString::Format("field %d", ++n));
    EXPECT_TRUE(samePicture(frame->bmpScannerStatus->GetBitmap(), picturePath("status_online.png")));
    for (wxBitmapButton* button : sessionButtons()) EXPECT_TRUE(button->IsEnabled()) << button->GetId();
}

TEST_F(SessionTest, ScannerStatusRules) {
    // Any status with an answer of the right shape counts; the address
    // follows the Connection page.
    scanner.setReply("GET", "/api/scanner/status",
                     {503, "application/json", R"({"Status":{"ScannerState":"Busy","Mdl":"MT-900"}})"});
    frame->CIpAdd->SetValue(wxString::FromUTF8(scanner.address()));
    frame->GetScannerStatus();
    EXPECT_EQ(frame->SIPAdd->GetValue(), frame->CIpAdd->GetValue());
    EXPECT_EQ(frame->mtxtStatus->GetValue(), "Busy");

    // Only the exact "Idle" drops the session display.
    for (const char* state : {"idle", "Idle "}) {
        scanner.setReply("GET", "/api/scanner/status",
                         {200, "application/json",
                          std::string(R"({"Status":{"ScannerState":")") + state + R"(","Mdl":"M"}})"});
        frame->mtxtSSessionId->SetValue("S-1");
        frame->GetScannerStatus();
        EXPECT_EQ(frame->mtxtStatus->GetValue(), state);
        EXPECT_EQ(frame->mtxtSSessionId->GetValue(), "S-1");
    }
    // "Idle" while a session is open: the offline reset, but the session
    // flag and the buttons stay.
    frame->SIPAdd->SetValue(wxString::FromUTF8(scanner.address()));
    openSession();
    fillStatusFields();
    scanner.setReply("GET", "/api/scanner/status",
                     {200, "application/json", R"({"Status":{"ScannerState":"Idle","Mdl":"M"}})"});
    frame->GetScannerStatus();
    for (wxTextCtrl* field : statusFields()) EXPECT_EQ(field->GetValue(), "") << field->GetValue();
    EXPECT_EQ(frame->mtxtSSessionId->GetValue(), "");
    EXPECT_EQ(frame->mtxtCSessionId->GetValue(), "");
    EXPECT_TRUE(samePicture(frame->bmpScannerStatus->GetBitmap(), picturePath("status_offline.png")));
    EXPECT_TRUE(b_connected);
    for (wxBitmapButton* button : sessionButtons()) EXPECT_TRUE(button->IsEnabled()) << button->GetId();

    // Unreachable: a log message, no box.
    testsupport::LogCapture log;
    frame->CIpAdd->SetValue(wxString::Format("127.0.0.1:%d", ScannerSimulator::closedPort()));
    frame->GetScannerStatus();
    EXPECT_TRUE(log.contains(wxLOG_Message, "Couldn't connect to server"));

    frame->CIpAdd->SetValue("");
    wxTEST_DIALOG(frame->GetScannerStatus(),
                  ExpectMessageBox("Empty Scanner Name or IP Address", "Error", wxOK | wxICON_ERROR));
    EXPECT_EQ(frame->SIPAdd->GetValue(), "");
}

TEST_F(SessionTest, AnswersThatAreNotTheExpectedJsonChangeNothing) {
    openSession();
    frame->mtxtStatus->SetValue("before");
    const wxString unreadable = "The scanner sent an answer that cannot be read";
    struct Case {
        const char* method;
        const char* path;
        const char* body;
        std::function<void()> run;
    };
    wxCommandEvent click(wxEVT_BUTTON);
    wxTimer sessionTimer;
    wxTimerEvent tick(sessionTimer);
    const Case cases[] = {
        {"GET", "/api/scanner/status", "<html>busy</html>", [&] { frame->GetScannerStatus(); }},
        {"GET", "/api/scanner/status", R"({"Status":{"ScannerState":7,"Mdl":"M"}})",
         [&] { frame->GetScannerStatus(); }},
        {"GET", "/api/session", R"({"Status":{}})", [&] { frame->OnTimerStart(tick); }},
        {"GET", "/api/session", "[]", [&] { frame->OnTimerStart(tick); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        scanner.setReply(c.method, c.path, {200, "application/json", c.body});
        wxTEST_DIALOG(c.run(), ExpectMessageBox(unreadable, "Error", wxOK | wxICON_ERROR));
        EXPECT_EQ(frame->mtxtStatus->GetValue(), "before");
    }

    // A session answer without a usable identifier opens no session.
    frame->EndSession();
    scanner.setReply("POST", "/api/session", {200, "application/json", R"({"SessionId":17})"});
    frame->SIPAdd->SetValue(wxString::FromUTF8(scanner.address()));
    wxTEST_DIALOG(frame->On_StartSession_Click(click), ExpectMessageBox(unreadable, "Error", wxOK | wxICON_ERROR));
    EXPECT_FALSE(b_connected);
    EXPECT_EQ(frame->mtxtSSessionId->GetValue(), "");
}

TEST_F(SessionTest, ClosingWithASessionEndsIt) {
    openSession();
    scanner.clearRequests();
    const std::string settings = testsupport::installRoot() + "app/JSON/lastsetting.json";
    wxWeakRef<wxFrame> window(frame);
    frame->Close();
    EXPECT_FALSE(b_connected);
    const auto sent = scanner.requests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "DELETE");
    EXPECT_EQ(sent[0].target, "/api/session?SessionId=S-17");
    EXPECT_NE(testsupport::readFile(settings).find("\"ScannerIP\":\"" + scanner.address() + "\""), std::string::npos);
    EXPECT_TRUE(pumpUntil([&] { return !window; }, kWindowGoneMs));
}

// The session is ended with its identifier whatever the status field reads
// and whatever the scanner would say of its state: nothing is asked first.
TEST_F(SessionTest, ClosingEndsTheSessionWhateverTheStatusFieldReads) {
    for (const char* status : {"Idle", "Idle ", "idle", "Ready"}) {
        SCOPED_TRACE(status);
        frame = TestFrame::create();
        answerLikeAScannerAgain();
        openSession();
        frame->mtxtStatus->SetValue(status);
        scanner.clearRequests();
        wxWeakRef<wxFrame> window(frame);
        frame->Close();
        EXPECT_FALSE(b_connected);
        EXPECT_EQ(scanner.count("GET", "/api/scanner/status"), 0u);
        const auto ended = scanner.requests("DELETE", "/api/session");
        ASSERT_EQ(ended.size(), 1u);
        EXPECT_EQ(ended[0].target, "/api/session?SessionId=S-17");
        EXPECT_TRUE(pumpUntil([&] { return !window; }, kWindowGoneMs));
    }
}

// A scanner that reads "Idle" while the session is open would have its
// status read empty the identifier: the end still names the session, so
// that the scanner lets it go and the next start is not locked out.
TEST_F(SessionTest, ClosingWhenTheScannerSaysIdleEndsTheSessionWithItsId) {
    openSession();
    scanner.setReply("GET", "/api/scanner/status",
                     {200, "application/json", R"({"Status":{"ScannerState":"Idle","Mdl":"M"}})"});
    scanner.clearRequests();
    frame->Close();
    const auto ended = scanner.requests("DELETE", "/api/session");
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0].target, "/api/session?SessionId=S-17");
}

// A scanner that accepts connections and never answers, in the middle of a
// session: ending the session and closing the window still go through, and
// the scanner is used again once it answers.
class SilentScannerSessionTest : public EmbeddedSessionFixture {
protected:
    SilentScannerSessionTest() : EmbeddedSessionFixture("E-3") {}

    void SetUp() override {
        scanner::requestLimits().statusMs = 400;
        scanner::requestLimits().exchangeMs = 800;
        EmbeddedSessionFixture::SetUp();
        frame->SIPAdd->SetValue(wxString::FromUTF8(scanner.address()));
        clickOn(frame->bpStartSession);
        ASSERT_TRUE(b_connected);
        scanner.clearRequests();
        scanner.setSilent(true);
    }
};

// One state after an end that was given up: still online, the controls,
// the flag and the timers agreeing, and the next End Session goes through.
TEST_F(SilentScannerSessionTest, AnEndGivenUpLeavesTheSessionOpenAndTheNextEndGoesThrough) {
    const auto start = std::chrono::steady_clock::now();
    wxTEST_DIALOG(clickOn(frame->bpEndSession), ExpectMessageBox("Timeout was reached", "Error", wxOK | wxICON_ERROR));
    const auto took = std::chrono::steady_clock::now() - start;
    // The exchange limit (800 ms), not less; the upper bound only rules out
    // a wait for the scanner without limit.
    EXPECT_GE(took, std::chrono::milliseconds(700));
    EXPECT_LT(took, std::chrono::milliseconds(5000));
    EXPECT_TRUE(b_connected);
    EXPECT_TRUE(frame->bpEndSession->IsEnabled());
    EXPECT_EQ(frame->mtxtSSessionId->GetValue(), "E-3");
    EXPECT_EQ(scanner.count("DELETE", "/api/session"), 1u);

    // The status timer asks again once the scanner answers.
    scanner.setSilent(false);
    EXPECT_TRUE(pumpUntil([&] { return scanner.count("GET", "/api/session") > 0; }, 3000));

    clickOn(frame->bpEndSession);
    EXPECT_FALSE(b_connected);
    EXPECT_EQ(scanner.count("DELETE", "/api/session"), 2u);
    EXPECT_EQ(frame->mtxtSSessionId->GetValue(), "");
    EXPECT_FALSE(frame->bpEndSession->IsEnabled());

    // Offline as after any end: closing sends nothing.
    scanner.clearRequests();
    frame->Close();
    EXPECT_TRUE(pumpUntil([] { return wxTopLevelWindows.empty(); }, kWindowGoneMs));
    EXPECT_TRUE(scanner.requests().empty());
}

// Closing leaves the screen at once and then ends the session within the
// end's usual limit, with no box: nothing on screen could answer one.
TEST_F(SilentScannerSessionTest, ClosingSendsTheEndWithItsUsualLimitAndNoBox) {
    testsupport::AnsweringOperator operatorAnswers;
    testsupport::LogCapture log;
    // No tick of its own goes to the scanner first, however slowly the
    // window comes up.
    frame->tmrScanStatus.Stop();
    frame->tmrSession.Stop();
    frame->Show();
    pumpEvents(100);
    scanner.clearRequests();
    const unsigned long window = testsupport::xWindowOf(frame);
    ASSERT_TRUE(testsupport::mappedOnTheDisplay(window));
    std::atomic<bool> shownWhileWaiting{true};
    scanner.onRequest([&](const EmbeddedScanner::Request&) { shownWhileWaiting = testsupport::mappedOnTheDisplay(window); });
    wxWeakRef<wxFrame> alive(frame);
    const auto start = std::chrono::steady_clock::now();
    testsupport::requestCloseAsTheWindowManagerDoes(window);
    EXPECT_TRUE(pumpUntil([&] { return !alive; }, kWindowGoneMs));
    const auto took = std::chrono::steady_clock::now() - start;
    scanner.onRequest(nullptr);

    // The end's 800 ms; the upper bound only rules out a wait without limit.
    EXPECT_GE(took, std::chrono::milliseconds(700));
    EXPECT_LT(took, std::chrono::milliseconds(5000));
    EXPECT_FALSE(shownWhileWaiting);
    EXPECT_FALSE(b_connected);
    EXPECT_TRUE(pumpUntil([] { return wxTopLevelWindows.empty(); }, kWindowGoneMs));
    const auto sent = scanner.requests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "DELETE");
    EXPECT_EQ(sent[0].target, "/api/session?SessionId=E-3");
    EXPECT_TRUE(operatorAnswers.boxes().empty());
}

// A scanner whose last status read failed still gets the end, and the box
// of that read was the last one.
TEST_F(SilentScannerSessionTest, ClosingAfterAFailedStatusReadGoesStraightToTheEnd) {
    testsupport::AnsweringOperator operatorAnswers;
    wxTimer timer;
    wxTimerEvent tick(timer);
    frame->OnTimer2Start(tick);
    ASSERT_EQ(operatorAnswers.boxes().size(), 1u);
    scanner.clearRequests();

    frame->Close();
    EXPECT_FALSE(b_connected);
    EXPECT_TRUE(pumpUntil([] { return wxTopLevelWindows.empty(); }, kWindowGoneMs));
    const auto sent = scanner.requests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "DELETE");
    EXPECT_EQ(sent[0].target, "/api/session?SessionId=E-3");
    EXPECT_EQ(operatorAnswers.boxes().size(), 1u);
}

// The toolkit's log shows its messages in a box when the event loop next
// idles: what the close reports must not come up after the window has gone.
TEST_F(SilentScannerSessionTest, NoBoxOutlivesTheWindow) {
    testsupport::AnsweringOperator operatorAnswers;
    wxLog* previous = wxLog::SetActiveTarget(new wxLogGui);
    frame->Close();
    EXPECT_TRUE(pumpUntil([] { return wxTopLevelWindows.empty(); }, kWindowGoneMs));
    pumpEvents(200);
    wxLog::FlushActive();
    delete wxLog::SetActiveTarget(previous);
    EXPECT_TRUE(operatorAnswers.boxes().empty());
    EXPECT_EQ(scanner.count("DELETE", "/api/session"), 1u);
}
