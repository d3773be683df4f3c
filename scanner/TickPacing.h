// Holds back the frame's two timers. A tick does nothing while a tick of
// either timer, or a box it opened, is still in progress: message boxes run
// a nested event loop in which the timers keep firing, and so at most one
// timer box is open at a time. The scan-status timer also waits after a
// tick whose read was given up at its limit, longer for each one in a row,
// so that a scanner that has stopped answering is asked now and then rather
// than every second; and after a slow answer, so that its requests hold the
// window for a fifth of the time at most. A read that failed at once held
// nothing: the next tick reads again.
#pragma once

#include <algorithm>
#include <chrono>

struct TickPacing {
    // The wait after a first read given up; it doubles with each further one.
    // Long enough beside a status read's limit that a scanner that has
    // stopped answering holds the window less than a third of a minute.
    std::chrono::milliseconds firstRetry{15000};
    std::chrono::milliseconds longestRetry{30000};
    // The wait after an answer, as a multiple of the time it took.
    int answerFactor = 4;
};

// The pacing every TickPacer follows; tests shorten it.
inline TickPacing& tickPacing() {
    static TickPacing pacing;
    return pacing;
}

// How a paced tick's read ended.
enum class TickEnd {
    Answered,
    // Refused, dropped, answered with an error status or with what cannot
    // be read: the scanner is there, and another read costs no wait.
    FailedAtOnce,
    // Given up at its limit: the scanner does not answer, and every read
    // would hold the window as long.
    GivenUp,
};

class TickPacer {
public:
    using Clock = std::chrono::steady_clock;

    bool due(Clock::time_point now) const { return now >= m_notBefore; }

    // A tick that started at `start` got its answer at `end`.
    void answered(Clock::time_point start, Clock::time_point end) {
        m_failures = 0;
        m_failing = false;
        m_notBefore = end + tickPacing().answerFactor * (end - start);
    }

    // A tick's read was given up at its limit; `end` is when the tick was
    // over, its box closed.
    void failed(Clock::time_point end) {
        const TickPacing& pacing = tickPacing();
        auto wait = pacing.firstRetry;
        for (int i = 0; i < m_failures && wait < pacing.longestRetry; ++i) {
            wait *= 2;
        }
        ++m_failures;
        m_failing = true;
        m_notBefore = end + std::min(wait, pacing.longestRetry);
    }

    // A tick's read failed before its limit: the next tick may read, and a
    // read given up later waits as after a first one.
    void failedAtOnce(Clock::time_point end) {
        m_failures = 0;
        m_failing = true;
        m_notBefore = end;
    }

    // No wait: for a new session.
    void reset() { *this = TickPacer(); }

    // The last tick failed: the scanner is not answering its status now.
    bool failing() const { return m_failing; }

private:
    Clock::time_point m_notBefore{};
    int m_failures = 0;  // reads given up in a row
    bool m_failing = false;
};

namespace ticks {

// Marks a tick in progress for its lifetime.
class InProgress {
public:
    explicit InProgress(bool& flag) : m_flag(flag) { m_flag = true; }
    ~InProgress() { m_flag = false; }
    InProgress(const InProgress&) = delete;
    InProgress& operator=(const InProgress&) = delete;

private:
    bool& m_flag;
};

}  // namespace ticks

// Runs `work` unless a tick is in progress.
template <class Work>
void runTick(bool& ticking, Work&& work) {
    if (ticking) {
        return;
    }
    const ticks::InProgress inProgress(ticking);
    work();
}

// Runs `work` (which returns how its read ended, a TickEnd) unless a tick
// is in progress or `pacer` says to wait.
template <class Work>
void runPacedTick(bool& ticking, TickPacer& pacer, Work&& work) {
    const auto start = TickPacer::Clock::now();
    if (ticking || !pacer.due(start)) {
        return;
    }
    const ticks::InProgress inProgress(ticking);
    const TickEnd ended = work();
    const auto end = TickPacer::Clock::now();
    switch (ended) {
    case TickEnd::Answered:
        pacer.answered(start, end);
        break;
    case TickEnd::FailedAtOnce:
        pacer.failedAtOnce(end);
        break;
    case TickEnd::GivenUp:
        pacer.failed(end);
        break;
    }
}
