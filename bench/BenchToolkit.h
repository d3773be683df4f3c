// Starts and stops wxWidgets for a benchmark program, with the log on
// stderr and a private install root, as the tests run.
#pragma once

#include "support/TestRoot.h"

#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>

#include <cstdio>

class BenchToolkit {
public:
    BenchToolkit(int& argc, char** argv) {
        wxApp::SetInstance(new wxApp);
        m_started = wxEntryStart(argc, argv) && wxTheApp->CallOnInit();
        if (!m_started) {
            std::fprintf(stderr, "cannot start the toolkit (no display?)\n");
            return;
        }
        delete wxLog::SetActiveTarget(new wxLogStderr);
        testsupport::freshInstallRoot();
    }
    ~BenchToolkit() {
        if (m_started) {
            wxTheApp->OnExit();
            wxEntryCleanup();
        }
    }
    BenchToolkit(const BenchToolkit&) = delete;
    BenchToolkit& operator=(const BenchToolkit&) = delete;

    bool started() const { return m_started; }

private:
    bool m_started = false;
};
