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
    // How long a test waits for a window it closed or destroyed to be gone.
    // Such a wait checks only that the window goes at all: one that stays
    // never goes. The checking build on two busy cores took up to 1.4 s to
    // destroy a frame with its pictures, so 15 s leaves ten times that, and
    // a passing test waits no longer than the window takes.
    static constexpr int kWindowGoneMs = 15000;

    // Runs the event loop (timers, idle, pending events and deletions) for
    // about this long.
    static void pumpEvents(int milliseconds);
    // Runs the event loop until condition() is true or timeoutMs has passed;
    // returns the last value of condition().
    static bool pumpUntil(const std::function<bool()>& condition, int timeoutMs);
    // Destroys every top-level window and lets the deletions happen.
    static void destroyAllWindows();
};
