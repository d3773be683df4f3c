/*
 * Adds the windows' part of the start state. Each restore destroys every top-level window an
 * earlier test left behind, then puts back the About window's weak reference and id as they stood
 * when recordWindowStartState ran.
 */
#include "support/WindowStartState.h"

#include "support/GuiTest.h"
#include "support/ProgramState.h"
#include "ui/AboutAndAddress.h"

#include <wx/app.h>
#include <wx/toplevel.h>

#include <vector>

namespace {

void destroyLeftWindows() {
    if (!wxTheApp) return;
    // The list is copied first, since destroying windows can change wxTopLevelWindows while it is
    // being walked.
    std::vector<wxWindow*> windows(wxTopLevelWindows.begin(), wxTopLevelWindows.end());
    for (wxWindow* window : windows) {
        // Events are switched off before Destroy, so a window left mid-test runs no handler of its
        // own while it goes away.
        window->SetEvtHandlerEnabled(false);
        window->Destroy();
    }
    GuiTest::pumpUntil([] { return wxTopLevelWindows.empty(); }, GuiTest::kWindowGoneMs);
}

}  // namespace

namespace testsupport {

void recordWindowStartState() {
    // The About window's weak reference and id, as static initialisation
    // left them.
    const wxWeakRef<AboutFrame> about = aframe;
    const int aboutId = g_aboutwinid;
    addWindowStartState(destroyLeftWindows, [about, aboutId] {
        aframe = about;
        g_aboutwinid = aboutId;
    });
}

}  // namespace testsupport
