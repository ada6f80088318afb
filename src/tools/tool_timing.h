// Every wait, pause and period of the line tools (adapter, GSM signal level, port test), in
// one place. The original tools timed their reads by the port's read time-outs and blind
// pauses; each wait here is the longest one they allowed, made with poll() so that a byte that
// arrives is taken at once.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quorlex {

// Adapter link: 115200 bits per second; a byte gets 20 read attempts, each bounded by a read
// time-out of 1 ms a byte plus 1 ms. Such a time-out ended on the next tick of the system
// timer of the computers the link was made for (about 16 ms), so a missing byte was awaited
// for about a third of a second; so it is here, and a busy computer that serves the port a
// little late does not fail a transfer of hundreds of blocks.
inline constexpr std::int32_t kAdapterBaud = 115200;
inline constexpr int kAdapterReadAttempts = 20;
inline constexpr int kAdapterReadMs = 16;
inline constexpr int kAdapterByteWaitMs = kAdapterReadAttempts * kAdapterReadMs;

// GSM signal level: a read ends after 1 ms a byte plus 1 ms and an empty one is followed by a
// pause of 50 ms; a reply is over after 11 empty reads in a row, or at its 255th byte. So the
// next command follows the end of a reply after about 0.57 s.
inline constexpr int kGsmEmptyReadMs = 1 + 1 + 50;
inline constexpr int kGsmEmptyReadsToEnd = 11;
inline constexpr std::size_t kGsmReplyMaxBytes = 255;

// Loop-back test: a cycle every 700 ms after the end of the previous one. The pattern comes
// back within six pauses of 20 ms; a byte then gets three read attempts, each bounded by
// 5 ms a byte plus 20 ms and followed by a pause of 10 ms when empty.
inline constexpr int kLoopbackPeriodMs = 700;
inline constexpr int kLoopbackSettleMs = 6 * 20;
inline constexpr int kLoopbackByteWaitMs = 3 * (5 + 20 + 10);

}  // namespace quorlex
