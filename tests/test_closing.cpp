// A close request as the window manager sends it, at the moments an operator
// may make one: while a dialog of a running Get All Image is on screen,
// while a status tick's box opens over it, while the toolkit's log box is
// open, with the viewer and the About window open. Each is honoured once,
// after the operation in hand has come to its end, and no page is lost.
#include "VELDOMain.h"

#include "scanner/ScannerGlobals.h"
#include "settings/SettingsGlobals.h"
#include "support/AnsweringOperator.h"
#include "ui/MessageBox.h"
#include "support/OnScreenDialogs.h"
#include "support/RealBoxes.h"
#include "support/SamplePages.h"
#include "support/ScannerPresets.h"
#include "support/SessionFixture.h"
#include "support/TestFiles.h"
#include "support/TestRoot.h"

#include <gtest/gtest.h>

#include <wx/log.h>
#include <wx/weakref.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using testsupport::OnScreenDialogs;

namespace {

const wxString kExists = " Exists, Yes, Overwrite the file, No, Rename the file";

class ClosingTest : public SessionFixture {
protected:
    ClosingTest() : SessionFixture("S-5") {}

    void SetUp() override {
        SessionFixture::SetUp();
        frame->Show();
        pumpEvents(200);
        openSession();
        if (HasFatalFailure()) return;
        // Its ticks are made by the tests that want one.
        frame->tmrScanStatus.Stop();
        out = testsupport::installRoot() + "out";
        fs::create_directory(out);
        frame->dpOutputDir->SetPath(wxString::FromUTF8(out));
        g_filelocation = out;
        frame->chkMergePDF->SetValue(false);
        xWindow = testsupport::xWindowOf(frame);
        ASSERT_NE(xWindow, 0u);
    }

    // The operator clicks the window's close box.
    void closeBox() const { testsupport::requestCloseAsTheWindowManagerDoes(xWindow); }

    // A finished scan of three pages, the first named like a file already
    // in the output folder.
    void threePagesAndAnImage001() {
        for (int page = 1; page <= 3; ++page) servePage(page, "image/jpeg", "page " + std::to_string(page));
        setScanStatus(3);
        frame->mtxtFormat->SetValue("<FP>_<SN>");
        g_filenameprefix = "Image";
        frame->mtxtsqno->SetValue("001");
        b_scanned = true;
        testsupport::writeFile(out + "/Image_001.jpeg", "old");
        scanner.clearRequests();
    }

    std::string out;
    unsigned long xWindow = 0;
};

}  // namespace

// The close comes while a dialog of the running Get All Image is open, or
// while a status tick's box is open over the New Filename dialog. The page
// in hand is stored under the name the operator gives; the pages not yet
// fetched stay on the scanner; then the window closes and the session ends.
TEST_F(ClosingTest, ACloseDuringGetAllImageWaitsForThePageInHandAndLosesNothing) {
    enum class When { Question, NewFilename, TickBoxOverNewFilename };
    threePagesAndAnImage001();
    const wxString question = wxString("Image_001.jpeg") + kExists;
    wxTimer timer;
    wxTimerEvent tick(timer);
    for (When when : {When::Question, When::NewFilename, When::TickBoxOverNewFilename}) {
        SCOPED_TRACE(static_cast<int>(when));
        if (when != When::Question) {
            // A window of its own for each case, in the same state.
            frame = TestFrame::create();
            frame->Show();
            pumpEvents(200);
            scanner.clearRoutes();
            testsupport::answerLikeAScanner(scanner, "S-5");
            openSession();
            frame->tmrScanStatus.Stop();
            frame->dpOutputDir->SetPath(wxString::FromUTF8(out));
            g_filelocation = out;
            frame->chkMergePDF->SetValue(false);
            xWindow = testsupport::xWindowOf(frame);
            for (const std::string& name : testsupport::namesIn(out)) fs::remove(out + "/" + name);
            threePagesAndAnImage001();
        }
        std::vector<OnScreenDialogs::Step> steps;
        // Asked twice: still one close, one end of the session.
        steps.push_back({when == When::Question ? std::function<void()>([this] { closeBox(); closeBox(); }) : nullptr,
                         wxID_NO});
        if (when == When::TickBoxOverNewFilename) {
            // The scan status cannot be read now: the tick's box opens over
            // the dialog, and the close is made while it is open.
            steps.push_back({[&] {
                                 scanner.setReply("GET", "/api/session", {200, "application/json", "{"});
                                 frame->OnTimer2Start(tick);
                             },
                             wxID_OK, "Kept"});
            steps.push_back({[this] { closeBox(); }, wxID_OK});
        } else {
            steps.push_back({when == When::NewFilename ? std::function<void()>([this] { closeBox(); }) : nullptr,
                             wxID_OK, "Kept"});
        }
        wxWeakRef<wxFrame> window(frame);
        {
            OnScreenDialogs dialogs(steps);
            frame->On_GetAllImage_Click(click);
            // Still there when the operation ends: the close comes after it.
            ASSERT_TRUE(window);
            EXPECT_TRUE(pumpUntil([&] { return !window; }, kWindowGoneMs));
            ASSERT_EQ(dialogs.seen().size(), steps.size());
            EXPECT_EQ(dialogs.seen()[0].message, question);
            EXPECT_EQ(dialogs.seen()[0].title, "info");
            EXPECT_EQ(dialogs.seen()[1].title, "New Filename");
            if (when == When::TickBoxOverNewFilename) {
                EXPECT_EQ(dialogs.seen()[2].title, "Error");
                EXPECT_EQ(dialogs.seen()[2].message, "The scanner sent an answer that cannot be read");
            }
        }
        EXPECT_EQ(testsupport::namesIn(out), (std::set<std::string>{"Image_001.jpeg", "Kept.jpeg"}));
        EXPECT_EQ(testsupport::readFile(out + "/Image_001.jpeg"), "old");
        EXPECT_EQ(testsupport::readFile(out + "/Kept.jpeg"), "page 1");
        EXPECT_TRUE(testsupport::namesIn(s_tmppath).empty());
        EXPECT_EQ(pageRequests(), 1u);
        const auto ended = requestsTo("/api/session", "DELETE");
        ASSERT_EQ(ended.size(), 1u);
        EXPECT_EQ(ended[0].target, "/api/session?SessionId=S-5");
    }
}

// The toolkit's log box holds the input like any box: the close made while
// it is open is honoured once it is answered.
TEST_F(ClosingTest, ACloseWhileTheToolkitsLogBoxIsOpenIsHonouredOnceItIsAnswered) {
    wxLog* previous = wxLog::SetActiveTarget(new wxLogGui);
    wxWeakRef<wxFrame> window(frame);
    {
        OnScreenDialogs dialogs({{[this] { closeBox(); }, wxID_OK}});
        wxLogError("The disk is full");
        EXPECT_TRUE(pumpUntil([&] { return !dialogs.seen().empty(); }, 5000));
        EXPECT_TRUE(pumpUntil([&] { return !window; }, kWindowGoneMs));
        ASSERT_EQ(dialogs.seen().size(), 1u);
    }
    delete wxLog::SetActiveTarget(previous);
    EXPECT_EQ(requestsTo("/api/session", "DELETE").size(), 1u);
}

// The viewer and the About window go with the main window, so that the
// program ends; the session is ended once.
TEST_F(ClosingTest, TheViewerAndTheAboutWindowGoWithTheMainWindow) {
    servePage(1, "image/jpeg", samplepages::jpeg(64, 64, 200, 1));
    setScanStatus(1);
    frame->mtxtFormat->SetValue("<FP>_<SN>");
    frame->spGet1Image->SetValue(1);
    frame->On_Get1Image_Click(click);
    scanner.setReply("GET", "/api/config/Image", {200, "image/jpeg", samplepages::jpeg(48, 48, 200, 2)});
    wxCommandEvent about(wxEVT_BUTTON, frame->bpMyAbout->GetId());
    about.SetEventObject(frame->bpMyAbout);
    frame->bpMyAbout->GetEventHandler()->ProcessEvent(about);
    ASSERT_EQ(wxTopLevelWindows.size(), 3u);
    scanner.clearRequests();

    closeBox();
    EXPECT_TRUE(pumpUntil([] { return wxTopLevelWindows.empty(); }, kWindowGoneMs));
    EXPECT_EQ(requestsTo("/api/session", "DELETE").size(), 1u);
}

// A box answered by a hook without being shown is told of no end; it holds
// the close only until it is gone.
TEST_F(ClosingTest, ABoxAnsweredWithoutBeingShownHoldsNoLaterClose) {
    destroyAllWindows();
    testsupport::AnsweringOperator operatorAnswers;
    // A window made after the operator's hook, so its own hook is asked
    // first and the operator's answers the box without showing it.
    TestFrame* later = TestFrame::create();
    ShowMessage("The disk is full", "Error", wxOK | wxICON_ERROR);
    ASSERT_EQ(operatorAnswers.boxes().size(), 1u);
    wxWeakRef<wxFrame> window(later);
    later->Close();
    EXPECT_TRUE(pumpUntil([&] { return !window; }, kWindowGoneMs));
}
