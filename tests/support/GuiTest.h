// Fixture of the tests that make windows: whatever top-level window a test
// leaves behind is destroyed after it without running close handlers (they
// could send requests to a simulator that no longer answers). Like every
// test, it starts from the program's start state in a fresh install root
// (support/ProgramState.h).
#pragma once

#include "support/TestRoot.h"

#include <gtest/gtest.h>

#include <functional>

class GuiTest : public ::testing::Test {
protected:
    void TearDown() override;

public:
    // Runs the event loop (timers, idle, pending events and deletions) for
    // about this long.
    static void pumpEvents(int milliseconds);
    // Runs the event loop until condition() is true or timeoutMs has passed;
    // returns the last value of condition().
    static bool pumpUntil(const std::function<bool()>& condition, int timeoutMs);
    // Destroys every top-level window and lets the deletions happen.
    static void destroyAllWindows();
};
