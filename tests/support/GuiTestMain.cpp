// The main of the test program: real wx windows on the display the tests run
// under (Xvfb), GoogleTest on top. Nothing may block: the wx log goes to
// stderr instead of log windows, a wx assertion is a test failure, and a
// modal dialog that no wxTEST_DIALOG expects is a test failure and answered
// wxID_CANCEL instead of waiting for a click.
#include "app/OperatorLocale.h"
#include "support/DialogTesting.h"
#include "support/ProgramState.h"
#include "support/DialogsOnScreen.h"
#include "support/TestFailures.h"
#include "support/WindowStartState.h"

#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/modalhook.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

class TestApp : public wxApp {
public:
    // No command-line parsing: the arguments are GoogleTest's. The locale's
    // encoding is taken as the program takes it at start.
    bool OnInit() override {
        useOperatorEncoding();
        return true;
    }
};

// Registered first, so it is asked last: every modal dialog that reaches it
// was not scripted by the running test.
class UnexpectedDialogHook : public wxModalDialogHook {
protected:
    int Enter(wxDialog* dialog) override {
        if (testsupport::DialogsOnScreen::active() || dialog == testsupport::dialogRunForReal())
            return wxID_NONE;
        testsupport::reportFailure(__FILE__, __LINE__,
                                   "unexpected modal " + testsupport::describeDialog(dialog) + ", answered wxID_CANCEL");
        return wxID_CANCEL;
    }
    void Exit(wxDialog* dialog) override {
        if (dialog == testsupport::dialogRunForReal()) testsupport::dialogRunForReal() = nullptr;
    }
};

bool onlyListing(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0 || std::strncmp(argv[i], "--gtest_list_tests=", 19) == 0 ||
            std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0 ||
            std::strcmp(argv[i], "--gtest_help") == 0)
            return true;
    return false;
}

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(TestApp);

int main(int argc, char** argv) {
    // Listing the tests (as ctest does to discover them) needs no display.
    const bool listing = onlyListing(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    if (listing) return RUN_ALL_TESTS();

    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "cannot start wxWidgets; GUI tests need a display (run them under xvfb-run -a)\n");
        return 1;
    }
    delete wxLog::SetActiveTarget(new wxLogStderr);
    testsupport::reportAssertionsAsFailures();

    // Every test starts from the state the program starts in, whatever ran
    // before it in this process.
    testsupport::recordWindowStartState();
    testsupport::recordStartState();
    ::testing::UnitTest::GetInstance()->listeners().Append(testsupport::newStartStateListener());

    // For the whole run, exit and clean-up included.
    UnexpectedDialogHook unexpectedDialogs;
    unexpectedDialogs.Register();

    int result = 1;
    if (wxTheApp->CallOnInit()) {
        result = RUN_ALL_TESTS();
        wxTheApp->OnExit();
    } else {
        std::fprintf(stderr, "the test application did not start\n");
    }
    wxEntryCleanup();
    return testsupport::failedOutsideTests() ? 1 : result;
}
