// The program's start state, put back before every test: every test begins
// as if the program had just been loaded, whatever ran before it in the
// same process (globals, current texts, install root, request limits, C
// locale, windows).
#pragma once

#include <gtest/gtest.h>

#include <functional>

namespace testsupport {

// Takes a copy of every global the program declares, as static
// initialisation left them. Called once, before the first test.
void recordStartState();

// Destroys the windows an earlier test left, puts every recorded global and
// the C locale back to their start values and makes a fresh install root.
void restoreStartState();

// The part of the start state only a program with windows has (its windows
// and the About window's globals; support/WindowStartState.h):
// `destroyLeftWindows` runs first on each restore, `restore` with the
// globals.
void addWindowStartState(std::function<void()> destroyLeftWindows, std::function<void()> restore);

// A listener that runs restoreStartState before each test (before the
// test's fixture is made).
::testing::TestEventListener* newStartStateListener();

}  // namespace testsupport
