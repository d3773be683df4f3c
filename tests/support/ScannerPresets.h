// Answers that let a session open on the simulator the way a real scanner
// lets it: tests that only need an open session start from these and then
// set the routes they are about.
#pragma once

#include "support/ScannerSimulator.h"

#include <string>

namespace testsupport {

// {"Configuration":{...}} with every member a scanner reports.
std::string sampleConfiguration();

// The scan-status answer for a session: counts, paper, error text, state.
std::string scanStatusAnswer(int scanned, const std::string& state = "Done Scanning");

// Scanner status "Ready", a session with `sessionId`, a scan status of no
// pages, the configuration read and written with success, the session end.
void answerLikeAScanner(ScannerSimulator& scanner, const std::string& sessionId = "S-17");

}  // namespace testsupport
