// How the test programs report a failure that the code under test does not
// report to GoogleTest itself: a wx assertion, or a failure while no test
// runs (at start or exit), which fails the whole process instead.
#pragma once

#include <string>

namespace testsupport {

// Fails the running test, or the process when no test runs.
void reportFailure(const char* file, int line, const std::string& message);

// Makes every wx assertion such a failure instead of a dialog or an abort.
void reportAssertionsAsFailures();

// Whether a failure came while no test ran.
bool failedOutsideTests();

}  // namespace testsupport
