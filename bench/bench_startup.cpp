// Time to build and show the main frame, and the process's peak memory
// after start. Run under a display (xvfb-run -a bench_startup).
#include "VELDOMain.h"
#include "BenchToolkit.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double showFrameMs() {
    const auto start = Clock::now();
    auto* frame = new VELDOFrame(nullptr);
    frame->Show(true);
    // Until the first paint and idle have been handled.
    wxTheApp->Yield(true);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    frame->Destroy();
    wxTheApp->Yield(true);
    return ms;
}

long peakMemoryKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
    BenchToolkit toolkit(argc, argv);
    if (!toolkit.started()) {
        return 1;
    }

    const double first = showFrameMs();
    const long peakAfterStart = peakMemoryKb();

    constexpr int kRuns = 20;
    std::vector<double> again;
    for (int i = 0; i < kRuns; ++i) {
        again.push_back(showFrameMs());
    }
    std::sort(again.begin(), again.end());

    std::printf("main frame, first build and show: %.1f ms\n", first);
    std::printf("main frame, later builds (%d runs): median %.1f ms, worst %.1f ms\n", kRuns, again[kRuns / 2],
                again.back());
    std::printf("peak memory after start: %.1f MiB\n", peakAfterStart / 1024.0);

    return 0;
}
