#include "support/ProgramState.h"

#include "scanner/Request.h"
#include "scanner/ScannerGlobals.h"
#include "scanner/TickPacing.h"
#include "settings/LangText.h"
#include "settings/ProfileFields.h"
#include "settings/ProfileGlobals.h"
#include "settings/SettingsGlobals.h"
#include "support/TestRoot.h"

#include <clocale>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

struct StartState {
    std::vector<std::function<void()>> restorers;
    std::function<void()> destroyLeftWindows;
    std::string locale;
    bool recorded = false;
};

StartState& startState() {
    static StartState* state = new StartState;  // outlives every static destructor
    return *state;
}

// Remembers the global's present value; restoring assigns it back.
template <class T>
void keep(T& global) {
    auto copy = std::make_shared<T>(global);
    startState().restorers.push_back([&global, copy] { global = *copy; });
}

// The host and login name buffers are never freed by the program; a test
// may also have pointed them at a buffer of its own. Those in use are kept
// reachable here instead of being freed or lost.
void keepNameBuffer(char*& global) {
    char* const start = global;
    startState().restorers.push_back([&global, start] {
        static auto* retired = new std::vector<char*>;
        if (global != start) retired->push_back(global);
        global = start;
    });
}

class StartStateListener : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { testsupport::restoreStartState(); }
};

}  // namespace

namespace testsupport {

void recordStartState() {
    StartState& state = startState();
    if (state.recorded) return;
    state.recorded = true;
    if (const char* locale = std::setlocale(LC_ALL, nullptr)) state.locale = locale;

    // Session state, page transfer and merge staging.
    keep(b_connected);
    keep(s_ipaddress);
    keep(b_scanned);
    keep(b_allimagedelete);
    keep(g_state);
    keep(g_imagescanned);
    keep(g_http405response);
    keep(g_scanneroutputformat);
    keep(g_lastimagecount);
    keep(s_gfilename);
    keep(g_sessimagecount);
    keep(i_seqlength);
    for (std::string& staged : s_pdffile) keep(staged);
    for (std::string& name : s_pdfpagename) keep(name);
    keep(i_pdfindex);
    keep(s_mergepdffilename);
    keep(b_mergefile);
    keepNameBuffer(c_hostname);
    keepNameBuffer(c_logonname);

    // Install paths and last settings.
    keep(s_imagepath);
    keep(s_logpath);
    keep(s_tmppath);
    keep(s_lastsetting);
    keep(s_jsonprofiles);
    keep(g_scannerip);
    keep(g_autostart);
    keep(g_maxdoclength);
    keep(g_filenameprefix);
    keep(g_filelocation);
    keep(g_filenameformat);
    keep(g_language);
    keep(g_lastprofile);
    keep(g_seqnumber);
    keep(g_mergeimage);
    keep(v_fileformat);
    keep(j_lastsetting);
    keep(b_lastsettingleftalone);

    // Profiles.
    keep(j_profiles);
    keep(b_profilesleftalone);
    keep(g_profile);
    // Every field's global, from the one table of profile fields.
#define VELDO_KEEP_PROFILE_GLOBAL(key, member, global, kind, control) keep(global);
    VELDO_PROFILE_FIELDS(VELDO_KEEP_PROFILE_GLOBAL)
#undef VELDO_KEEP_PROFILE_GLOBAL

    // Current texts and picture paths (empty until the first language copy).
    for (const LangRow& row : langTextRows()) keep(*row.target);
    for (const PictureRow& row : langPictureRows()) keep(*row.target);

    // The request layer's time limits and the timers' pacing.
    keep(scanner::requestLimits());
    keep(tickPacing());
    // The file statics left out live only as long as the object that sets
    // them, which puts them back as it goes: the leaving requests, the wait
    // indicator and close-request watch (the frame's life), an open box,
    // and the viewer's weak reference (the viewer's life).
}

void restoreStartState() {
    StartState& state = startState();
    if (state.destroyLeftWindows) state.destroyLeftWindows();
    for (const auto& restore : state.restorers) restore();
    if (!state.locale.empty()) std::setlocale(LC_ALL, state.locale.c_str());
    // The earlier tests' roots go, unless they are kept for a look.
    if (!std::getenv("VELDO_KEEP_TEST_ROOT")) removeInstallRoots();
    freshInstallRoot();
}

void addWindowStartState(std::function<void()> destroyLeftWindows, std::function<void()> restore) {
    StartState& state = startState();
    state.destroyLeftWindows = std::move(destroyLeftWindows);
    state.restorers.push_back(std::move(restore));
}

::testing::TestEventListener* newStartStateListener() { return new StartStateListener; }

}  // namespace testsupport
