// The main of the window-free test program: the tests of the code in the
// window-free library, which it links alone, without a display. wx base is
// initialised as the program's start leaves it; the wx log goes to stderr
// and a wx assertion is a test failure.
#include "app/OperatorLocale.h"
#include "support/ProgramState.h"
#include "support/TestFailures.h"

#include <wx/init.h>
#include <wx/log.h>

#include <gtest/gtest.h>

#include <cstdio>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const wxInitializer wx(argc, argv);
    if (!wx.IsOk()) {
        std::fprintf(stderr, "cannot initialise wxWidgets\n");
        return 1;
    }
    delete wxLog::SetActiveTarget(new wxLogStderr);
    testsupport::reportAssertionsAsFailures();

    // Every test starts from the state the program starts in, whatever ran
    // before it in this process; this program makes no windows.
    testsupport::recordStartState();
    ::testing::UnitTest::GetInstance()->listeners().Append(testsupport::newStartStateListener());
    // The encoding is taken after the start state is recorded, as the
    // program with windows takes it in its application's start.
    useOperatorEncoding();

    const int result = RUN_ALL_TESTS();
    return testsupport::failedOutsideTests() ? 1 : result;
}
