// Many reads in one process, through lines that misbehave, stop or break: afterwards the
// process holds as many descriptors and threads as before and its heap has not grown. The
// number of reads is QUORLEX_SOAK_READS (`make soak` runs a thousand under LeakSanitizer);
// without it a short run that `make test` affords.
#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdlib>
#include <filesystem>
#include <stop_token>

#include "meter_line.h"
#include "recording_observer.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// The sanitizers' allocator keeps the count (sanitizer/allocator_interface.h, which g++ lacks).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace quorlex::test {
namespace {

constexpr int kShortSoakReads = 12;
// What a heap may grow by without a leak: the allocator's own bookkeeping and caches.
constexpr std::size_t kHeapSlackBytes = 256 * 1024;

int SoakReads() {
    const char* reads = std::getenv("QUORLEX_SOAK_READS");
    return reads ? std::max(1, std::atoi(reads)) : kShortSoakReads;
}

std::size_t Entries(const char* folder) {
    const auto entries = std::filesystem::directory_iterator(folder);
    return std::size_t(std::distance(begin(entries), end(entries)));
}

// Bytes the program holds on the heap.
std::size_t HeapBytes() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

struct Usage {
    std::size_t descriptors = Entries("/proc/self/fd");
    std::size_t threads = Entries("/proc/self/task");
    std::size_t heapBytes = HeapBytes();
};

// One read of a kind chosen by its number: a noisy TCP line, a converter that drops the
// connection, a read on a pty stopped half way, current readings, and a meter that is not there.
void ReadOnce(int n) {
    fixtures::MeterConfig config = n % 2 ? fixtures::DefaultBrena() : fixtures::DefaultOrla();
    fixtures::SetRunningDays(config, 2);
    config.seed = std::uint32_t(n);
    FaultPlan faults;
    faults.seed = std::uint32_t(n);
    LineOptions options;
    Wire wire = Wire::Tcp;
    ReadRequest request;
    std::stop_source stop;
    RecordingObserver observer;
    switch (n % 5) {
        case 0:
            faults[Fault::Noise].rate = 0.05;
            faults[Fault::Checksum].rate = 0.01;
            faults[Fault::Silence].rate = 0.01;
            break;
        case 1:
            options.dropAfterFrames = 40;
            break;
        case 2:
            wire = Wire::Pty;
            observer.onProgress = [&](int, int position) {
                if (position >= 3) stop.request_stop();
            };
            break;
        case 3:
            request.kind = JobKind::CurrentReadings;
            break;
        case 4:
            break;
    }
    MeterLine line(wire, {SimMeter(1, fixtures::BuildMeter(config))}, options, faults);
    const ReadRequest order = line.Order(request.kind);
    request.link = order.link;
    request.link.delays = {20, 40, 5};
    request.address = n % 5 == 4 ? 2 : 1;  // nobody answers at 2
    TempDir data;
    request.dataFolder = data.path();
    request.selection.ReadLast = request.selection.ReadHours = request.selection.ReadDays = true;
    request.selection.HourCount = 6;
    request.selection.DayCount = 2;
    TReadThread thread(request, observer, stop.get_token());
    thread.Run();
    const JobOutcome expected = n % 5 == 4   ? JobOutcome::Failed
                                : n % 5 == 2 ? JobOutcome::Stopped
                                             : JobOutcome::Completed;
    EXPECT_EQ(thread.Outcome(), expected)
        << "read " << n << ": " << ::testing::PrintToString(observer.log);
    if (n % 5 == 1) {
        EXPECT_FALSE(observer.LinesStartingWith("Восстановление связи").empty());
    }
}

TEST(Soak, ManyReadsLeaveNoDescriptorThreadOrMemoryBehind) {
    // A first read of every kind: what the libraries set up once is no growth.
    for (int n = 0; n < 5; ++n) ReadOnce(n);
    const Usage before;
    const int reads = SoakReads();
    for (int n = 5; n < 5 + reads; ++n) ReadOnce(n);
    const Usage after;
    EXPECT_EQ(after.descriptors, before.descriptors);
    EXPECT_EQ(after.threads, before.threads);
    EXPECT_LE(after.heapBytes, before.heapBytes + kHeapSlackBytes)
        << "the heap grew by " << after.heapBytes - before.heapBytes << " bytes in " << reads
        << " reads";
}

}  // namespace
}  // namespace quorlex::test
