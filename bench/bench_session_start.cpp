// How long Start Session holds the window (the session, the scanner status,
// the configuration sent and read back twice), on loopback: against a
// small embedded server that never answers "Expect: 100-continue", and
// against the simulator, whose server answers "100 Continue".
#include "support/EmbeddedScanner.h"
#include "support/ScannerPresets.h"
#include "support/ScannerSimulator.h"
#include "support/TestFrame.h"
#include "scanner/ScannerGlobals.h"
#include "BenchToolkit.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// With 30 runs the median read below is the sorted time at index 15, the upper of the two middle
// ones.
constexpr int kRuns = 30;

// Times are in milliseconds; ok stays true only while every run has left b_connected set when the
// click handler returns.
struct Figures {
    double median = 0;
    double worst = 0;
    bool ok = true;
};

// Fills the address field once, then times each click handler call as it runs through to its
// return, and ends the session after each run so the next one starts with no session open.
Figures measure(TestFrame& frame, const std::string& address) {
    frame.SIPAdd->SetValue(wxString::FromUTF8(address));
    std::vector<double> ms;
    Figures figures;
    for (int i = 0; i < kRuns; ++i) {
        wxCommandEvent click(wxEVT_BUTTON);
        const auto start = std::chrono::steady_clock::now();
        frame.On_StartSession_Click(click);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        // Read right after the handler returns, so a session that opens only later, from a queued
        // event, counts as a failure.
        figures.ok = figures.ok && b_connected;
        frame.EndSession();
    }
    std::sort(ms.begin(), ms.end());
    // For example, 30 sorted times give ms[15] as the median and ms[29] as the worst.
    figures.median = ms[ms.size() / 2];
    figures.worst = ms.back();
    return figures;
}

}  // namespace

int main(int argc, char** argv) {
    BenchToolkit toolkit(argc, argv);
    if (!toolkit.started()) {
        return 1;
    }
    EmbeddedScanner embedded;
    ScannerSimulator simulator;
    testsupport::answerLikeAScanner(simulator);

    auto* frame = new TestFrame(nullptr);
    frame->Show(true);
    // Handles the first show and paint now, so that this work is not counted in the first timed
    // run.
    wxTheApp->Yield(true);

    const Figures withoutContinue = measure(*frame, embedded.address());
    const Figures withContinue = measure(*frame, simulator.address());
    // Only the embedded server's uploads are checked: exactly one configuration PUT per run is
    // expected, and any Expect header on one of them shows that continuation was asked for.
    const auto puts = embedded.requests("PUT", "/api/session/configuration");
    const bool askedForContinue =
        std::any_of(puts.begin(), puts.end(), [](const auto& put) { return put.hasHeader("Expect"); });

    std::printf("session start (%d runs, loopback), median / worst:\n", kRuns);
    std::printf("  embedded server, never sends 100 Continue: %7.2f ms / %7.2f ms\n", withoutContinue.median,
                withoutContinue.worst);
    std::printf("  simulator, answers 100 Continue:           %7.2f ms / %7.2f ms\n", withContinue.median,
                withContinue.worst);
    std::printf("  uploads that asked for 100 Continue: %s\n", askedForContinue ? "some" : "none");

    frame->Destroy();
    // Lets the deferred destruction run before the program exits.
    wxTheApp->Yield(true);
    // A count other than kRuns means a start sent no upload to the embedded server, or sent more
    // than one.
    if (!withoutContinue.ok || !withContinue.ok || puts.size() != static_cast<std::size_t>(kRuns)) {
        std::fprintf(stderr, "a session did not open, or an upload is missing\n");
        return 1;
    }
    return 0;
}
