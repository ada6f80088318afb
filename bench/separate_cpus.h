// Puts the far end of a line (the simulator's thread, a ping-pong partner: whatever thread is
// started while this is alive and before CallerAside) on one CPU and the caller on another, as
// a converter and its meter are devices of their own: the scheduler cannot then run the far
// end's reply in the middle of the caller's send, before its first read, which no real meter
// manages. Does nothing on a single CPU.
#pragma once

#include <sched.h>

namespace quorlex::bench {

class SeparateCpus {
public:
    SeparateCpus() {
        if (::sched_getaffinity(0, sizeof saved_, &saved_) != 0 || CPU_COUNT(&saved_) < 2) return;
        int cpus[2], found = 0;
        for (int c = 0; c < CPU_SETSIZE && found < 2; ++c)
            if (CPU_ISSET(c, &saved_)) cpus[found++] = c;
        Pin(cpus[1]);
        callerCpu_ = cpus[0];
    }
    // After the far end started: the caller moves to its own CPU.
    void CallerAside() const {
        if (callerCpu_ >= 0) Pin(callerCpu_);
    }
    ~SeparateCpus() {
        if (callerCpu_ >= 0) ::sched_setaffinity(0, sizeof saved_, &saved_);
    }
    SeparateCpus(const SeparateCpus&) = delete;
    SeparateCpus& operator=(const SeparateCpus&) = delete;

private:
    static void Pin(int cpu) {
        cpu_set_t set;
        CPU_ZERO(&set);
        CPU_SET(cpu, &set);
        ::sched_setaffinity(0, sizeof set, &set);
    }
    cpu_set_t saved_{};
    int callerCpu_ = -1;
};

}  // namespace quorlex::bench
