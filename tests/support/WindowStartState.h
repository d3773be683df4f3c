// The windows' part of the program's start state (support/ProgramState.h),
// for the test programs that make windows.
#pragma once

namespace testsupport {

// Adds to the start state: the windows an earlier test left are destroyed,
// and the About window's globals put back. Called before recordStartState.
void recordWindowStartState();

}  // namespace testsupport
