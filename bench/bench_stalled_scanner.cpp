// How much of a minute a scanner that stops answering takes the window away,
// and how long End Session and closing the window then take. Two scanners,
// each in the middle of an open session: one that accepts connections and
// never answers anything, and one that answers the status path after 2.5 s.
//
// The window counts as blocked while a click on it would not be handled
// within 100 ms: a request holds the event loop, or a box is open in front
// of the window. The operator reads each box for 1 s before answering it,
// and a click or close request that meets an open box is lost, as on the
// desktop; one who sees nothing happen asks again every 2 s. End Session and
// the close are first asked for at the worst moment: just as a status read
// reaches the scanner.
#include "support/AnsweringOperator.h"
#include "support/EmbeddedScanner.h"
#include "support/RealBoxes.h"
#include "support/ScannerPresets.h"
#include "support/TestFrame.h"
#include "scanner/ScannerGlobals.h"
#include "BenchToolkit.h"

#include <wx/evtloop.h>
#include <wx/modalhook.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kBoxReadingMs = 1000;
constexpr int kRetryMs = 2000;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Runs the event loop until `done()` or `ms` have passed.
void runLoop(int ms, const std::function<bool()>& done = [] { return false; }) {
    wxEventLoop loop;
    const auto until = Clock::now() + std::chrono::milliseconds(ms);
    wxTimer check;
    check.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if ((Clock::now() >= until || done()) && wxEventLoopBase::GetActive() == &loop) loop.Exit();
    });
    check.Start(10);
    loop.Run();
}

// Share of `ms` in which the window would not take a click within 100 ms.
double blockedShare(testsupport::AnsweringOperator& operatorAnswers, int ms) {
    std::atomic<long long> lastBeat{Clock::now().time_since_epoch().count()};
    wxTimer heartbeat;
    // Beats only while the window itself takes input: not behind a box.
    heartbeat.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (!operatorAnswers.boxOpen()) lastBeat = Clock::now().time_since_epoch().count();
    });
    heartbeat.Start(20);

    std::atomic<bool> sampling{true};
    long samples = 0;
    long blocked = 0;
    std::thread sampler([&] {
        while (sampling) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            const auto sinceBeat = Clock::now() - Clock::time_point(Clock::duration(lastBeat.load()));
            ++samples;
            if (sinceBeat > std::chrono::milliseconds(100)) ++blocked;
        }
    });
    runLoop(ms);
    sampling = false;
    sampler.join();
    return samples == 0 ? 0 : static_cast<double>(blocked) / samples;
}

// Asks for `act` as the operator does, first just as the next status read
// reaches the scanner, then every 2 s until it has run; returns the seconds
// from the first request to the end of `act`.
double askAtTheWorstMoment(EmbeddedScanner& scanner, testsupport::AnsweringOperator& operatorAnswers,
                           const std::function<void()>& act) {
    // Shared with requests still queued when this returns.
    struct Asking {
        std::atomic<bool> asked{false};
        std::atomic<bool> done{false};
        std::atomic<double> took{-1};
        Clock::time_point first;
    };
    const auto asking = std::make_shared<Asking>();
    const auto attempt = [asking, act, &operatorAnswers] {
        // Behind a box the window takes no click and no close request.
        if (asking->done || operatorAnswers.boxOpen()) return;
        asking->done = true;
        act();
        asking->took = secondsSince(asking->first);
    };
    scanner.onRequest([asking](const EmbeddedScanner::Request& request) {
        if (asking->asked || request.method != "GET" || request.path != "/api/session") return;
        asking->first = Clock::now();
        asking->asked = true;
    });
    // The requests queue while the window is held, as clicks do.
    std::thread asker([asking, attempt] {
        while (!asking->asked && !asking->done) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        while (!asking->done) {
            wxTheApp->CallAfter(attempt);
            for (int i = 0; i < kRetryMs / 10 && !asking->done; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    runLoop(120000, [&] { return asking->took >= 0; });
    scanner.onRequest(nullptr);
    asking->done = true;
    asker.join();
    // Requests still queued find the work done.
    runLoop(50);
    return asking->took;
}

void openSession(TestFrame& frame, EmbeddedScanner& scanner) {
    frame.SIPAdd->SetValue(wxString::FromUTF8(scanner.address()));
    wxCommandEvent click(wxEVT_BUTTON);
    frame.On_StartSession_Click(click);
}

struct Case {
    const char* name;
    std::function<void(EmbeddedScanner&)> stall;
    std::function<void(EmbeddedScanner&)> heal;
    // Whether End Session reaches the scanner; one that never answers keeps
    // the session open on both sides.
    bool endAnswered;
};

bool run(const Case& c) {
    EmbeddedScanner scanner;
    testsupport::AnsweringOperator operatorAnswers(kBoxReadingMs);
    auto* frame = new TestFrame(nullptr);
    frame->Show(true);
    runLoop(200);
    openSession(*frame, scanner);
    if (!b_connected) {
        std::fprintf(stderr, "%s: no session\n", c.name);
        return false;
    }

    c.stall(scanner);
    scanner.clearRequests();
    const double share = blockedShare(operatorAnswers, 60000);
    const std::size_t reads = scanner.count("GET", "/api/session");
    const std::size_t boxes = operatorAnswers.boxes().size();

    const double endSession = askAtTheWorstMoment(scanner, operatorAnswers, [frame] {
        wxCommandEvent click(wxEVT_BUTTON, frame->bpEndSession->GetId());
        click.SetEventObject(frame->bpEndSession);
        frame->bpEndSession->GetEventHandler()->ProcessEvent(click);
    });
    const bool ended = !b_connected;
    // Once it answers again, a session left open is ended before the next.
    c.heal(scanner);
    if (!ended) {
        wxCommandEvent click(wxEVT_BUTTON, frame->bpEndSession->GetId());
        click.SetEventObject(frame->bpEndSession);
        frame->bpEndSession->GetEventHandler()->ProcessEvent(click);
    }

    // A new session for the close; the scanner stalls again once it is open.
    runLoop(1500);
    openSession(*frame, scanner);
    c.stall(scanner);
    const double close = askAtTheWorstMoment(scanner, operatorAnswers, [frame] { frame->Close(); });
    runLoop(500, [] { return wxTopLevelWindows.empty(); });

    std::printf("%s:\n", c.name);
    std::printf("  window blocked over one minute: %4.1f %% (%zu status reads, %zu boxes, at most %d open at once)\n",
                100 * share, reads, boxes, operatorAnswers.mostOpenAtOnce());
    std::printf("  End Session, from the first click: %5.2f s%s\n", endSession, ended ? "" : " (session still open)");
    std::printf("  closing the window, from the first request: %5.2f s\n", close);
    return ended == c.endAnswered && close >= 0 && wxTopLevelWindows.empty();
}

// Seconds from one close request to the window leaving the screen, to the
// end of the last box before it, and to the frame being gone (after which
// the program ends), or -1 where it did not come.
struct CloseTimes {
    double offScreen = -1;
    double lastBoxEnded = -1;
    double gone = -1;
};

// Tells when each modal box ended.
class BoxEnds : public wxModalDialogHook {
public:
    BoxEnds() { Register(); }
    ~BoxEnds() override { Unregister(); }
    std::atomic<long long> last{0};

protected:
    int Enter(wxDialog*) override { return wxID_NONE; }
    void Exit(wxDialog*) override { last = Clock::now().time_since_epoch().count(); }
};

// One close request, sent as the window manager sends it: just as a status
// read reaches the scanner (`atAStatusRead`), or at once, while the window
// is idle and the scanner has just stopped answering. The boxes are the
// toolkit's own, each answered 1 s after it opened.
CloseTimes closeRequestedOnce(const Case& c, bool atAStatusRead) {
    CloseTimes times;
    EmbeddedScanner scanner;
    auto* frame = new TestFrame(nullptr);
    frame->Show(true);
    runLoop(200);
    openSession(*frame, scanner);
    if (!b_connected) return times;
    c.stall(scanner);
    testsupport::RealBoxes boxes(kBoxReadingMs);
    BoxEnds boxEnds;
    const unsigned long window = testsupport::xWindowOf(frame);
    std::atomic<bool> asked{false};
    std::atomic<long long> askedAt{0};
    const auto ask = [&] {
        askedAt = Clock::now().time_since_epoch().count();
        asked = true;
        testsupport::requestCloseAsTheWindowManagerDoes(window);
    };
    if (atAStatusRead) {
        scanner.onRequest([&](const EmbeddedScanner::Request& request) {
            if (asked || request.method != "GET" || request.path != "/api/session") return;
            ask();
        });
    } else {
        ask();
    }
    // The display is asked from a thread of its own: the event loop may be
    // held meanwhile.
    std::atomic<long long> offScreenAt{0};
    std::atomic<bool> watching{true};
    std::thread watcher([&] {
        while (watching && (!asked || testsupport::mappedOnTheDisplay(window)))
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (watching) offScreenAt = Clock::now().time_since_epoch().count();
    });
    runLoop(120000, [] { return wxTopLevelWindows.empty(); });
    const auto goneAt = Clock::now();
    watching = false;
    watcher.join();
    scanner.onRequest(nullptr);
    const auto since = [&](long long at) {
        return at == 0 ? -1.0
                       : std::chrono::duration<double>(Clock::duration(at) - Clock::duration(askedAt.load())).count();
    };
    times.offScreen = since(offScreenAt);
    times.lastBoxEnded = boxEnds.last > askedAt ? since(boxEnds.last) : -1;
    if (wxTopLevelWindows.empty()) times.gone = since(goneAt.time_since_epoch().count());
    return times;
}

void printCloseTimes(const char* when, const CloseTimes& times) {
    std::printf("  one close request %s: off the screen %5.2f s", when, times.offScreen);
    if (times.lastBoxEnded >= 0) std::printf(" (the box before it ended at %5.2f s)", times.lastBoxEnded);
    std::printf(", frame gone %5.2f s\n", times.gone);
}

}  // namespace

int main(int argc, char** argv) {
    BenchToolkit toolkit(argc, argv);
    if (!toolkit.started()) {
        return 1;
    }
    const std::string slowStatus = testsupport::scanStatusAnswer(0, "Ready");
    const Case cases[] = {
        {"scanner that accepts connections and never answers",
         [](EmbeddedScanner& scanner) { scanner.setSilent(true); },
         [](EmbeddedScanner& scanner) { scanner.setSilent(false); }, false},
        {"scanner that answers the status path after 2.5 s",
         [&](EmbeddedScanner& scanner) { scanner.answer("GET", "/api/session", {200, slowStatus, 2500}); },
         [](EmbeddedScanner&) {}, true},
        {"scanner whose status path never answers",
         [](EmbeddedScanner& scanner) { scanner.answer("GET", "/api/session", {200, "", 0, true}); },
         [&](EmbeddedScanner& scanner) { scanner.answer("GET", "/api/session", {200, slowStatus}); }, true},
    };
    std::printf("target: the window takes input at least two thirds of the minute (blocked at most a third), one box\n"
                "open at a time; against the slow scanner, End Session and closing each done within 10 s of the\n"
                "first request; against the silent one, both give up within their limits (End Session 15 s; the\n"
                "close sends End Session without asking for the status) and the window still closes; one close\n"
                "request takes the window off the screen within 1 s of the request, or of the end of the box that\n"
                "held it\n");
    bool ok = true;
    for (const Case& c : cases) {
        ok = run(c) && ok;
        const CloseTimes atARead = closeRequestedOnce(c, true);
        printCloseTimes("as a status read reaches the scanner", atARead);
        const CloseTimes idle = closeRequestedOnce(c, false);
        printCloseTimes("while the window is idle", idle);
        ok = atARead.gone >= 0 && idle.gone >= 0 && ok;
    }
    return ok ? 0 : 1;
}
