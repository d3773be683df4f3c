// Holds back a timer tick that arrives while the same timer's previous
// request, or a box it opened, is still in progress: message boxes run a
// nested event loop in which the timer keeps firing.
#pragma once

class TickGuard {
public:
    explicit TickGuard(bool& inProgress) : m_flag(inProgress), m_busy(inProgress) { m_flag = true; }
    ~TickGuard() {
        if (!m_busy) {
            m_flag = false;
        }
    }
    TickGuard(const TickGuard&) = delete;
    TickGuard& operator=(const TickGuard&) = delete;

    // True when an earlier tick is still in progress; this one does nothing.
    bool busy() const { return m_busy; }

private:
    bool& m_flag;
    const bool m_busy;
};
