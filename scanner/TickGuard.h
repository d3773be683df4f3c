// Holds back a timer tick that arrives while the same timer's previous
// request, or a box it opened, is still in progress: message boxes run a
// nested event loop in which the timers keep firing.
#pragma once

// Runs `work` unless an earlier run for the same flag has not finished.
template <class Work>
void runTick(bool& inProgress, Work&& work) {
    if (inProgress) {
        return;
    }
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{inProgress};
    inProgress = true;
    work();
}
