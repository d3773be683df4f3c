/*
 * Routes failures that GoogleTest cannot see into it. Once reportAssertionsAsFailures is called, a
 * wx assertion passes through onAssert into reportFailure. That function records a GoogleTest
 * failure at the given file and line while a test runs. Otherwise it prints to stderr and sets a
 * process-wide flag, which failedOutsideTests reads.
 */
#include "support/TestFailures.h"

#include <wx/debug.h>
#include <wx/string.h>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// Nothing here resets this flag, so one failure outside a test stays visible until main checks it
// before exiting.
bool g_failedOutsideTests = false;

// current_test_info is null before RUN_ALL_TESTS, between tests and after them, which are exactly
// the moments ADD_FAILURE_AT cannot attach to a test.
bool insideTest() { return ::testing::UnitTest::GetInstance()->current_test_info() != nullptr; }

std::string utf8(const wxString& text) { return std::string(text.utf8_str()); }

void onAssert(const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg) {
    std::string text = "wx assertion \"" + utf8(cond) + "\" failed in " + utf8(func) + "()";
    if (!msg.empty()) text += ": " + utf8(msg);
    const std::string where = utf8(file);
    testsupport::reportFailure(where.c_str(), line, text);
}

}  // namespace

namespace testsupport {

void reportFailure(const char* file, int line, const std::string& message) {
    if (insideTest()) {
        ADD_FAILURE_AT(file, line) << message;
    } else {
        std::fprintf(stderr, "%s:%d: failure outside any test: %s\n", file, line, message.c_str());
        g_failedOutsideTests = true;
    }
}

void reportAssertionsAsFailures() { wxSetAssertHandler(onAssert); }

bool failedOutsideTests() { return g_failedOutsideTests; }

}  // namespace testsupport
