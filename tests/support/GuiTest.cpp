#include "support/GuiTest.h"

#include <wx/app.h>
#include <wx/toplevel.h>

#include <chrono>
#include <thread>
#include <vector>

namespace {

// One round of the event loop: native events, pending wx events, idle
// handlers and pending deletions.
void pumpOnce() {
    if (!wxTheApp) return;
    wxTheApp->Yield(true);
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
}

}  // namespace

void GuiTest::TearDown() { destroyAllWindows(); }

void GuiTest::pumpEvents(int milliseconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    do {
        pumpOnce();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } while (std::chrono::steady_clock::now() < deadline);
    pumpOnce();
}

bool GuiTest::pumpUntil(const std::function<bool()>& condition, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        pumpOnce();
        if (condition()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return condition();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void GuiTest::destroyAllWindows() {
    std::vector<wxWindow*> windows(wxTopLevelWindows.begin(), wxTopLevelWindows.end());
    for (wxWindow* window : windows) {
        // A disabled handler takes no more events, so the windows' timers
        // and idle handlers stop reaching the code under test before the
        // windows are gone.
        window->SetEvtHandlerEnabled(false);
        window->Destroy();
    }
    pumpUntil([] { return wxTopLevelWindows.empty(); }, kWindowGoneMs);
    EXPECT_TRUE(wxTopLevelWindows.empty()) << "top-level windows still alive after the test";
}
