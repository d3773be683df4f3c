// How long one scan-status tick holds the window: 1000 ticks against the
// scanner simulator on loopback, median and worst.
#include "VELDOMain.h"
#include "scanner/ScannerGlobals.h"
#include "support/ScannerSimulator.h"
#include "BenchToolkit.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

// Reaches the handler the timer calls, as the timer would.
class BenchFrame : public VELDOFrame {
public:
    using VELDOFrame::VELDOFrame;
    void tick() {
        wxTimerEvent event(tmrScanStatus);
        OnTimer2Start(event);
    }
};

}  // namespace

int main(int argc, char** argv) {
    BenchToolkit toolkit(argc, argv);
    if (!toolkit.started()) {
        return 1;
    }

    ScannerSimulator scanner;
    scanner.setReply("GET", "/api/session",
                     {200, "application/json",
                      R"({"Status":{"NumImagesScanned":42,"NumImagesStored":42,"PercentAvailable":73.5,)"
                      R"("PaperDetected":"1","LastError":"","State":"Scanning"}})"});

    auto* frame = new BenchFrame(nullptr);
    frame->Show(true);
    wxTheApp->Yield(true);
    s_ipaddress = scanner.address();
    b_connected = true;

    constexpr int kTicks = 1000;
    std::vector<double> ms;
    ms.reserve(kTicks);
    for (int i = 0; i < kTicks; ++i) {
        // After an answer the timer waits a few times as long as it took
        // before it reads again; the ticks held back meanwhile are not timed.
        for (;;) {
            const auto start = std::chrono::steady_clock::now();
            frame->tick();
            if (scanner.count("GET", "/api/session") > static_cast<std::size_t>(i)) {
                ms.push_back(
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
                break;
            }
        }
    }
    b_connected = false;
    if (scanner.count("GET", "/api/session") != kTicks) {
        std::fprintf(stderr, "expected %d status reads, the scanner saw %zu\n", kTicks,
                     scanner.count("GET", "/api/session"));
        return 1;
    }
    std::sort(ms.begin(), ms.end());
    std::printf("scan-status tick (%d ticks, loopback): median %.3f ms, worst %.3f ms\n", kTicks, ms[kTicks / 2],
                ms.back());

    frame->Destroy();
    wxTheApp->Yield(true);
    return 0;
}
