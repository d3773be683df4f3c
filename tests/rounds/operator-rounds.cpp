// operator-rounds: an operator's whole rounds on the real main frame against
// the rounds' scanner (rounds/RoundScanner.h), in this process, on the
// display in DISPLAY. Each round is one run of the program: the window opens
// in the program's start state and goes through Start Session, Apply, Start
// Scan and the wait for the scan to finish (the status timer running), Get
// All Image, View, Delete All, Get Log (which ends the session), Start
// Session, End Session, Start Session once more, and a close request as the
// window manager sends it, so that the close has a session to end. Every
// operation is a click as the toolkit reports it, run from the event loop;
// every box is read for a second and answered as the operator answers the
// boxes each operation asks (a confirmation with Yes), any other box with
// its default button. One line per operation: its name, its seconds (the
// operator's reading of boxes not counted), and "ok" or what went wrong
// (each unexpected box as "caption: text", and what the operation failed
// to do).
//
//   operator-rounds [--rounds N] [--slow] [--port PORT]
//
// --slow: the scanner answers status reads after 2.5 s, opening and ending a
// session, the configuration and a page deletion after 5 s, starting and
// stopping a scan after 15 s. --port: the scanner's port (0, the default:
// a free one). Exits 1 when an operation went wrong, 2 when the rounds
// could not run.
#include "rounds/RoundScanner.h"

#include "app/OperatorLocale.h"
#include "scanner/ScannerGlobals.h"
#include "settings/LangText.h"
#include "support/ProgramState.h"
#include "support/RealBoxes.h"
#include "support/TestFrame.h"
#include "support/TestRoot.h"
#include "ui/forms/ImgFrame.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/stc/stc.h>
#include <wx/timer.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;
using Problems = std::vector<std::string>;

// The operator reads each box before answering it, and looks at the window
// for a moment after each operation; the timers run meanwhile.
constexpr int kBoxReadingMs = 1000;
constexpr int kLookMs = 500;
// How long the operator waits for a scan to be shown finished, and for the
// window to go after the close request, before calling it a failure.
constexpr int kScanWaitMs = 90000;
constexpr int kCloseWaitMs = 60000;

std::string utf8(const wxString& text) { return std::string(text.utf8_str()); }

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Runs the event loop until `done()` or `ms` have passed; false on the
// deadline.
bool runLoop(int ms, const std::function<bool()>& done = [] { return false; }) {
    wxEventLoop loop;
    const auto until = Clock::now() + std::chrono::milliseconds(ms);
    bool reached = done();
    wxTimer check;
    check.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        reached = reached || done();
        if ((reached || Clock::now() >= until) && wxEventLoopBase::GetActive() == &loop) loop.Exit();
    });
    check.Start(10);
    if (!reached) loop.Run();
    return reached;
}

// What the program hands to the wx log. The program's own log target (the
// toolkit's log window) shows errors, warnings and messages to the operator
// in a box, so each counts as one here; what the program sends elsewhere
// while this one is active, as it can tell it is the log window, does not.
class RecordingLog : public wxLogGui {
public:
    Problems take() { return std::exchange(m_shown, {}); }
    // Never a real box.
    void Flush() override {}

protected:
    void DoLogRecord(wxLogLevel level, const wxString& message, const wxLogRecordInfo&) override {
        if (level > wxLOG_Message) return;
        std::fprintf(stderr, "[wx log] %s\n", utf8(message).c_str());
        m_shown.push_back("logged: " + utf8(message));
    }

private:
    Problems m_shown;
};

// wx assertions, reported as the operation's failures.
Problems g_assertions;

void onAssert(const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg) {
    g_assertions.push_back("wx assertion \"" + utf8(cond) + "\" in " + utf8(func) + "() at " + utf8(file) + ":" +
                           std::to_string(line) + (msg.empty() ? "" : ": " + utf8(msg)));
}

// The operator in front of every modal box.
class Operator : public wxModalDialogHook {
public:
    struct Expected {
        wxString caption;
        wxString text;
        int answer;
    };

    Operator() { Register(); }
    ~Operator() override { Unregister(); }
    Operator(const Operator&) = delete;
    Operator& operator=(const Operator&) = delete;

    // The boxes the next operation asks; what came before is forgotten.
    void expect(std::vector<Expected> boxes) {
        m_expected = std::move(boxes);
        m_unexpected.clear();
    }
    // While false, no handler the operator started runs: a box then comes
    // from one of the window's timers, and says so.
    void setClicked(bool clicked) { m_clicked = clicked; }
    // Each box that came and was not expected, as "caption: text".
    const Problems& unexpected() const { return m_unexpected; }
    // The expected boxes that did not come.
    const std::vector<Expected>& missing() const { return m_expected; }
    int boxesSeen() const { return m_seen; }
    // Seconds spent reading boxes so far.
    double readingSeconds() const { return m_reading; }

protected:
    int Enter(wxDialog* dialog) override {
        ++m_seen;
        auto* box = dynamic_cast<wxMessageDialog*>(dialog);
        const wxString caption = dialog->GetTitle();
        const wxString text =
            box ? box->GetMessage() : "(a " + wxString(dialog->GetClassInfo()->GetClassName()) + ")";
        int answer = wxID_CANCEL;
        if (box) {
            const long style = box->GetMessageDialogStyle();
            answer = (style & wxYES_NO) ? ((style & wxNO_DEFAULT) ? wxID_NO : wxID_YES) : wxID_OK;
        }
        bool expected = false;
        for (auto wanted = m_expected.begin(); wanted != m_expected.end(); ++wanted) {
            if (box && wanted->caption == caption && wanted->text == text) {
                answer = wanted->answer;
                m_expected.erase(wanted);
                expected = true;
                break;
            }
        }
        if (!expected)
            m_unexpected.push_back(utf8(caption) + ": " + utf8(text) + (m_clicked ? "" : " (from a timer)"));
        // Read, with the window's timers running behind the box.
        const auto start = Clock::now();
        runLoop(kBoxReadingMs);
        m_reading += secondsSince(start);
        return answer;
    }
    void Exit(wxDialog*) override {}

private:
    std::vector<Expected> m_expected;
    Problems m_unexpected;
    int m_seen = 0;
    double m_reading = 0;
    bool m_clicked = false;
};

// Runs `act` from the event loop, as the toolkit runs a click's handler;
// returns the seconds it took.
double runFromLoop(const std::function<void()>& act) {
    bool finished = false;
    double took = 0;
    wxTheApp->CallAfter([&] {
        const auto start = Clock::now();
        act();
        took = secondsSince(start);
        finished = true;
    });
    runLoop(24 * 3600 * 1000, [&] { return finished; });
    return took;
}

// A click on a button as the toolkit reports it; refused, as the mouse is,
// by a disabled button.
bool click(wxAnyButton* button, const char* name, Problems& problems) {
    if (!button->IsEnabled()) {
        problems.push_back(std::string(name) + " is disabled");
        return false;
    }
    wxCommandEvent event(wxEVT_BUTTON, button->GetId());
    event.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(event);
    return true;
}

bool isTopLevel(const wxWindow* window) { return wxTopLevelWindows.Find(const_cast<wxWindow*>(window)) != nullptr; }

ImgFrame* shownViewer() {
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* viewer = dynamic_cast<ImgFrame*>(window); viewer && viewer->IsShown() && !viewer->IsBeingDeleted())
            return viewer;
    return nullptr;
}

std::optional<std::string> fileBytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

struct Totals {
    int operations = 0;
    int failed = 0;
};

// One round: one run of the program's window, operation by operation.
class Round {
public:
    Round(int number, RoundScanner& scanner, Operator& answering, RecordingLog& log, Totals& totals)
        : m_number(number), m_scanner(scanner), m_operator(answering), m_log(log), m_totals(totals) {}

    void run() {
        m_frame = new TestFrame(nullptr);
        m_frame->Show(true);
        runLoop(kLookMs);
        setUp();

        operation("Start Session", {}, [this](Problems& p) { startSession(p); });
        operation("Apply", {{ss_info, ss_configuration_data_send, wxID_OK}}, [this](Problems& p) { apply(p); });
        operation("Start Scan", {}, [this](Problems& p) { startScan(p); });
        operation("Scan finishes", {}, [this](Problems& p) { waitForTheScan(p); }, false);
        operation("Get All Image", {{ss_information, ss_finished_getting_image, wxID_OK}},
                  [this](Problems& p) { getAllImage(p); });
        operation("View", {}, [this](Problems& p) { view(p); });
        operation("Delete All", {{"Information", ss_image_deleted, wxID_OK}}, [this](Problems& p) { deleteAll(p); });
        operation("Get Log", {{ss_info, ss_ConfirmDisconnect, wxID_YES}}, [this](Problems& p) { getLog(p); });
        operation("Start Session", {}, [this](Problems& p) { startSession(p); });
        operation("End Session", {}, [this](Problems& p) { endSession(p); });
        operation("Start Session", {}, [this](Problems& p) { startSession(p); });
        operation("Close window", {}, [this](Problems& p) { closeWindow(p); });
        // Anything still open goes as the program's end takes it.
        if (ImgFrame* viewer = shownViewer()) viewer->Destroy();
    }

private:
    // Runs one operation and prints its line: `act` runs from the event
    // loop, the operator then looks at the window for a moment. An act that
    // only waits (`clicks` false) runs no handler of its own.
    void operation(const std::string& name, std::vector<Operator::Expected> boxes,
                   const std::function<void(Problems&)>& act, bool clicks = true) {
        if (m_gone) return;
        Problems problems;
        m_operator.expect(std::move(boxes));
        m_log.take();
        g_assertions.clear();
        m_seconds = -1;
        const double reading = m_operator.readingSeconds();
        m_operator.setClicked(clicks);
        double took = runFromLoop([&] { act(problems); });
        m_operator.setClicked(false);
        if (m_seconds >= 0) took = m_seconds;
        took -= m_operator.readingSeconds() - reading;
        if (!m_gone) runLoop(kLookMs);

        Problems all = m_operator.unexpected();
        for (const Operator::Expected& missing : m_operator.missing())
            all.push_back("no box \"" + utf8(missing.caption) + ": " + utf8(missing.text) + "\"");
        for (const std::string& shown : m_log.take()) all.push_back(shown);
        for (const std::string& failed : g_assertions) all.push_back(failed);
        all.insert(all.end(), problems.begin(), problems.end());

        ++m_totals.operations;
        if (!all.empty()) ++m_totals.failed;
        std::string outcome;
        for (const std::string& problem : all) outcome += (outcome.empty() ? "" : " | ") + problem;
        std::printf("round %d  %-14s %6.2f s  %s\n", m_number, name.c_str(), took,
                    all.empty() ? "ok" : outcome.c_str());
        std::fflush(stdout);
    }

    // What the operator types and picks before the round: the scanner's
    // address, an output folder, a name pattern and a first number, and
    // pages as images (so that the viewer can show one).
    void setUp() {
        m_frame->SIPAdd->SetValue(wxString::FromUTF8(m_scanner.address()));
        m_out = testsupport::installRoot() + "out";
        fs::create_directories(m_out);
        m_frame->dpOutputDir->SetPath(wxString::FromUTF8(m_out.string()));
        m_frame->mtxtFormat->SetValue("<FP>_<SN>");
        m_frame->mtxtsqno->SetValue("001");
        m_frame->pdOutputFormat->SetSelection(0);  // Images
        wxCommandEvent picked(wxEVT_CHOICE, m_frame->pdOutputFormat->GetId());
        picked.SetEventObject(m_frame->pdOutputFormat);
        picked.SetInt(0);
        m_frame->pdOutputFormat->GetEventHandler()->ProcessEvent(picked);
    }

    void page(wxAnyButton* menuButton) {
        Problems ignored;
        click(menuButton, "the menu button", ignored);
    }

    std::size_t sessionDeletes() const { return m_scanner.count("DELETE", "/api/session"); }

    void sentOnce(const char* what, std::size_t before, std::size_t after, Problems& problems) const {
        if (after != before + 1)
            problems.push_back(std::string(what) + " reached the scanner " + std::to_string(after - before) +
                               " times, not once");
    }

    void startSession(Problems& problems) {
        page(m_frame->bpMyScan);
        const std::size_t puts = m_scanner.count("PUT", "/api/session/configuration");
        const std::size_t opens = m_scanner.count("POST", "/api/session");
        if (!click(m_frame->bpStartSession, "Start Session", problems)) return;
        sentOnce("the session request", opens, m_scanner.count("POST", "/api/session"), problems);
        sentOnce("the configuration", puts, m_scanner.count("PUT", "/api/session/configuration"), problems);
        const std::string held = m_scanner.openSession();
        const std::string shown = utf8(m_frame->mtxtSSessionId->GetValue());
        if (held.empty()) problems.push_back("the scanner holds no session");
        if (shown != held)
            problems.push_back("the window shows session \"" + shown + "\", the scanner holds \"" + held + "\"");
        if (!b_connected) problems.push_back("the window is not connected");
        if (!m_frame->bpEndSession->IsEnabled()) problems.push_back("End Session is not enabled");
    }

    void apply(Problems& problems) {
        page(m_frame->bpMyProfile);
        const std::size_t puts = m_scanner.count("PUT", "/api/session/configuration");
        const std::size_t reads = m_scanner.count("GET", "/api/session/configuration");
        if (!click(m_frame->bpApply, "Apply", problems)) return;
        sentOnce("the configuration", puts, m_scanner.count("PUT", "/api/session/configuration"), problems);
        if (m_scanner.count("GET", "/api/session/configuration") == reads)
            problems.push_back("the configuration was not read back");
        if (m_scanner.configuration().value("OutputType", "") != "Images")
            problems.push_back("the scanner does not scan images");
    }

    void startScan(Problems& problems) {
        page(m_frame->bpMyScan);
        m_scansBefore = m_scanner.scansStarted();
        if (!click(m_frame->bpStartScan, "Start Scan", problems)) return;
        if (m_scanner.scansStarted() != m_scansBefore + 1)
            problems.push_back("the scanner started " + std::to_string(m_scanner.scansStarted() - m_scansBefore) +
                               " scans, not one");
        if (!b_scanned) problems.push_back("b_scanned is false");
    }

    // The operator watches the Scan page until it shows the scan finished.
    void waitForTheScan(Problems& problems) {
        if (m_scanner.scansStarted() == m_scansBefore) {
            problems.push_back("no scan to wait for");
            return;
        }
        const auto start = Clock::now();
        const wxString pages = wxString::Format("%d", RoundScanner::kPagesPerScan);
        const bool shown = runLoop(kScanWaitMs, [&] {
            return m_frame->mtxtStatus->GetValue() == wxString(s_donescanning) &&
                   m_frame->mtxtSImagesScanned->GetValue() == pages;
        });
        m_seconds = secondsSince(start);
        if (!shown)
            problems.push_back("after " + std::to_string(kScanWaitMs / 1000) + " s the window shows \"" +
                               utf8(m_frame->mtxtStatus->GetValue()) + "\" with " +
                               utf8(m_frame->mtxtSImagesScanned->GetValue()) + " page(s)");
        if (m_scanner.scansStarted() != m_scansBefore + 1)
            problems.push_back("the scanner started " + std::to_string(m_scanner.scansStarted() - m_scansBefore) +
                               " scans, not one");
    }

    void getAllImage(Problems& problems) {
        if (!click(m_frame->bpGetAllImage, "Get All Image", problems)) return;
        const std::map<int, std::string> pages = m_scanner.pages();
        std::set<std::string> scanned;
        for (const auto& entry : pages) scanned.insert(entry.second);
        std::size_t stored = 0;
        for (const auto& entry : fs::directory_iterator(m_out)) {
            const std::optional<std::string> bytes = fileBytes(entry.path());
            if (bytes && scanned.erase(*bytes) == 1) {
                ++stored;
            } else {
                problems.push_back(entry.path().filename().string() + " is none of the scanned pages");
            }
        }
        if (stored != static_cast<std::size_t>(RoundScanner::kPagesPerScan) || pages.size() != stored)
            problems.push_back(std::to_string(stored) + " of " + std::to_string(RoundScanner::kPagesPerScan) +
                               " pages stored");
    }

    void view(Problems& problems) {
        m_frame->spGet1Image->SetValue(1);
        const auto start = Clock::now();
        if (!click(m_frame->bpGet1Image, "View", problems)) return;
        m_seconds = secondsSince(start);
        ImgFrame* viewer = shownViewer();
        if (!viewer) {
            problems.push_back("no viewer shows the page");
            return;
        }
        const wxBitmap shown = viewer->bmpImgViewer->GetBitmap();
        if (!shown.IsOk() || shown.GetWidth() <= 0) problems.push_back("the viewer shows no picture");
        // Looked at, then closed by the operator.
        runLoop(kLookMs);
        viewer->Close(true);
    }

    void deleteAll(Problems& problems) {
        const std::size_t deletes = m_scanner.requests().size();
        if (!click(m_frame->bpDeleteallImage, "Delete All", problems)) return;
        std::size_t pageDeletes = 0;
        const auto requests = m_scanner.requests();
        for (std::size_t i = deletes; i < requests.size(); ++i)
            if (requests[i].method == "DELETE" && requests[i].path.rfind("/api/session/image/", 0) == 0)
                ++pageDeletes;
        if (pageDeletes != static_cast<std::size_t>(RoundScanner::kPagesPerScan))
            problems.push_back(std::to_string(pageDeletes) + " page deletions reached the scanner");
        if (!m_scanner.pages().empty())
            problems.push_back("the scanner still holds " + std::to_string(m_scanner.pages().size()) + " page(s)");
    }

    void sessionEnded(const char* what, std::size_t deletesBefore, Problems& problems) {
        sentOnce(what, deletesBefore, sessionDeletes(), problems);
        if (!m_scanner.openSession().empty())
            problems.push_back("the scanner still holds session " + m_scanner.openSession());
    }

    void getLog(Problems& problems) {
        page(m_frame->bpMyLog);
        const std::size_t deletes = sessionDeletes();
        if (!click(m_frame->bpGetLog, "Get Log", problems)) return;
        sessionEnded("the session's end", deletes, problems);
        if (b_connected) problems.push_back("the window is still connected");
        if (!m_frame->stcLog->GetText().Contains("MT-900 log")) problems.push_back("the Log page shows no log");
        const std::string saved = utf8(m_frame->mtxtLogFile->GetValue());
        if (saved.empty() || !fs::is_regular_file(saved)) problems.push_back("no saved log");
    }

    void endSession(Problems& problems) {
        page(m_frame->bpMyScan);
        const std::size_t deletes = sessionDeletes();
        if (!click(m_frame->bpEndSession, "End Session", problems)) return;
        sessionEnded("the session's end", deletes, problems);
        if (b_connected) problems.push_back("the window is still connected");
        if (!m_frame->mtxtSSessionId->GetValue().empty()) problems.push_back("the session id is still shown");
        if (m_frame->bpEndSession->IsEnabled()) problems.push_back("End Session is still enabled");
    }

    void closeWindow(Problems& problems) {
        const unsigned long window = testsupport::xWindowOf(m_frame);
        if (window == 0) {
            problems.push_back("the window has no X window");
            return;
        }
        const std::size_t deletes = sessionDeletes();
        const std::string session = m_scanner.openSession();
        const auto start = Clock::now();
        testsupport::requestCloseAsTheWindowManagerDoes(window);
        TestFrame* const frame = m_frame;
        m_gone = runLoop(kCloseWaitMs, [frame] { return !isTopLevel(frame); });
        m_seconds = secondsSince(start);
        if (!m_gone) {
            problems.push_back("the window is still there " + std::to_string(kCloseWaitMs / 1000) +
                               " s after the close request");
            return;
        }
        m_frame = nullptr;
        // A box that comes now would outlive the window.
        const int boxes = m_operator.boxesSeen();
        runLoop(kLookMs);
        if (m_operator.boxesSeen() != boxes) problems.push_back("a box came after the window had gone");
        // A session the scanner holds, known to the window or not, ends.
        if (!session.empty()) sessionEnded("the session's end at the close", deletes, problems);
    }

    int m_number;
    RoundScanner& m_scanner;
    Operator& m_operator;
    RecordingLog& m_log;
    Totals& m_totals;
    TestFrame* m_frame = nullptr;
    bool m_gone = false;
    fs::path m_out;
    int m_scansBefore = 0;
    double m_seconds = -1;  // set by an operation that times something else than its act
};

[[noreturn]] void usage(const char* program) {
    std::fprintf(stderr, "usage: %s [--rounds N] [--slow] [--port PORT]\n", program);
    std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 3;
    int port = 0;
    bool slow = false;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--slow") {
            slow = true;
        } else if ((option == "--rounds" || option == "--port") && i + 1 < argc) {
            char* end = nullptr;
            const long value = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || value < 0 || value > 65535 || (option == "--rounds" && value < 1)) usage(argv[0]);
            (option == "--rounds" ? rounds : port) = static_cast<int>(value);
        } else {
            usage(argv[0]);
        }
    }

    // The toolkit sees no option of ours.
    int toolkitArgc = 1;
    char* toolkitArgv[] = {argv[0], nullptr};
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(toolkitArgc, toolkitArgv) || !wxTheApp->CallOnInit()) {
        std::fprintf(stderr, "operator-rounds: cannot start the toolkit (no display?)\n");
        return 2;
    }
    useOperatorEncoding();
    auto* log = new RecordingLog;
    delete wxLog::SetActiveTarget(log);
    wxSetAssertHandler(onAssert);

    RoundScanner::Delays delays;
    if (slow) delays = {2500, 5000, 15000};
    std::optional<RoundScanner> scanner;
    try {
        scanner.emplace(port, delays);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "operator-rounds: %s\n", error.what());
        return 2;
    }
    std::printf("operator-rounds: %d round(s) against a %s scanner at %s\n", rounds,
                slow ? "slow" : "prompt", scanner->address().c_str());
    std::fflush(stdout);

    Totals totals;
    const auto start = Clock::now();
    {
        Operator answering;
        testsupport::recordStartState();
        for (int round = 1; round <= rounds; ++round) {
            // Each round is a new run of the program, in its start state.
            if (round > 1) testsupport::restoreStartState();
            const auto roundStart = Clock::now();
            Round(round, *scanner, answering, *log, totals).run();
            std::printf("round %d  took %.1f s\n", round, secondsSince(roundStart));
            std::fflush(stdout);
        }
        testsupport::restoreStartState();
    }
    std::printf("operator-rounds: %d of %d operations ok in %.1f s\n", totals.operations - totals.failed,
                totals.operations, secondsSince(start));
    const bool sessionLeft = !scanner->openSession().empty();
    if (sessionLeft)
        std::printf("operator-rounds: the scanner still holds session %s\n", scanner->openSession().c_str());
    std::fflush(stdout);

    scanner.reset();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return totals.failed == 0 && !sessionLeft ? 0 : 1;
}
