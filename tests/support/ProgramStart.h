// The program's own start, VELDOApp::OnInit, run inside a test: whatever
// the program does at start before and around making its main frame is
// checked as the program does it, not as the test harness copies it.
#pragma once

namespace testsupport {

// Runs VELDOApp::OnInit once, as wxWidgets runs it at start, and returns its
// result. The frame it makes is shown like any other top-level window (and
// destroyed by GuiTest after the test); the harness's application object
// stays the one wxWidgets works with.
bool runProgramStart();

}  // namespace testsupport
