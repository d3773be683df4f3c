// The pacing of the scan-status ticks, without a window; the ticks through
// the frame: test_scan_control.cpp.
#include "scanner/TickPacing.h"

#include <gtest/gtest.h>

#include <chrono>

TEST(TickPacing, FailuresWaitLongerEachTimeAndSlowAnswersSpaceTheTicks) {
    using namespace std::chrono;
    using Clock = TickPacer::Clock;
    const Clock::time_point t0 = Clock::now();
    TickPacer pacer;
    EXPECT_TRUE(pacer.due(t0));

    // A scanner that keeps failing: 15 s, then every 30 s.
    Clock::time_point end = t0;
    for (int wait : {15, 30, 30}) {
        SCOPED_TRACE(wait);
        pacer.failed(end);
        EXPECT_FALSE(pacer.due(end + seconds(wait) - milliseconds(1)));
        EXPECT_TRUE(pacer.due(end + seconds(wait)));
        end += seconds(wait);
    }

    // An answer ends the back-off; the next tick waits four times as long
    // as the answer took: none to speak of for a scanner that answers at
    // once, 10 s after a 2.5 s answer.
    struct Case {
        milliseconds took;
        milliseconds wait;
    };
    for (const Case& c : {Case{milliseconds(5), milliseconds(20)}, Case{milliseconds(2500), milliseconds(10000)}}) {
        SCOPED_TRACE(c.took.count());
        pacer.answered(end - c.took, end);
        EXPECT_FALSE(pacer.due(end + c.wait - milliseconds(1)));
        EXPECT_TRUE(pacer.due(end + c.wait));
    }
    pacer.failed(end);
    EXPECT_TRUE(pacer.due(end + seconds(15)));

    pacer.reset();
    EXPECT_TRUE(pacer.due(end));
}

TEST(TickPacing, OnlyAReadGivenUpAtItsLimitHoldsTheNextTicksBack) {
    using namespace std::chrono;
    const TickPacer::Clock::time_point t0 = TickPacer::Clock::now();
    TickPacer pacer;
    pacer.failedAtOnce(t0);
    EXPECT_TRUE(pacer.due(t0));
    EXPECT_TRUE(pacer.failing());

    // Given up twice: 15 s, then 30 s. A failure at once between them ends
    // the series, so that the next read given up waits 15 s again.
    pacer.failed(t0);
    EXPECT_FALSE(pacer.due(t0 + seconds(15) - milliseconds(1)));
    const auto t1 = t0 + seconds(15);
    pacer.failed(t1);
    EXPECT_FALSE(pacer.due(t1 + seconds(30) - milliseconds(1)));
    const auto t2 = t1 + seconds(30);
    pacer.failedAtOnce(t2);
    EXPECT_TRUE(pacer.due(t2));
    pacer.failed(t2);
    EXPECT_FALSE(pacer.due(t2 + seconds(15) - milliseconds(1)));
    EXPECT_TRUE(pacer.due(t2 + seconds(15)));

    // Through the tick: after each read that failed at once the next tick
    // reads again; after one given up it does not.
    bool ticking = false;
    TickPacer paced;
    int reads = 0;
    for (const TickEnd end : {TickEnd::FailedAtOnce, TickEnd::FailedAtOnce, TickEnd::GivenUp, TickEnd::FailedAtOnce}) {
        runPacedTick(ticking, paced, [&] {
            ++reads;
            return end;
        });
    }
    EXPECT_EQ(reads, 3);
    EXPECT_TRUE(paced.failing());
    EXPECT_FALSE(ticking);
}
