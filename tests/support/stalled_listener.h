// A converter that listens but takes no connection: its accept queue is full with one that
// nobody accepted, so the system drops further attempts and a connect waits until Release().
#pragma once

#include <cstdint>

namespace quorlex::testing {

class StalledListener {
public:
    StalledListener();
    ~StalledListener();
    StalledListener(const StalledListener&) = delete;
    StalledListener& operator=(const StalledListener&) = delete;

    std::uint16_t port() const { return port_; }
    // Takes the waiting connection off the queue: the next attempt gets through.
    void Release();

private:
    int listener_ = -1;
    int filler_ = -1;
    int accepted_ = -1;
    std::uint16_t port_ = 0;
};

}  // namespace quorlex::testing
