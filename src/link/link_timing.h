// Every allowance, pause and poll period of the device link, in one place.
//
// The original transport timed a reply by polling: a serial read ended after at most 25 ms
// (5 ms a byte + 20 ms), a socket read at once, and every empty read was followed by a 20 ms
// sleep; a byte position with allowance T got (T div 10) div 2 + 1 such read attempts. The
// users' delay triples were tuned against that, so the longest wait for a byte stays exactly
// what it was (945 ms for a serial PacketConst of 400), but the wait is made with poll() and a
// byte that arrives is taken at once instead of after the next sleep.
#pragma once

#include <algorithm>
#include <cstddef>

#include "link/link.h"

namespace quorlex {

inline constexpr int kSerialReadMs = 25;        // one-byte read of a COM port: 5 ms a byte + 20 ms
inline constexpr int kEmptyReadSleepMs = 20;    // the old sleep after an empty read
inline constexpr int kStopPollMs = 20;          // longest wait between two looks at the stop request
inline constexpr int kRetryPauseStepMs = 20;    // the pause between attempts is made of these steps
inline constexpr int kWriteTimeoutMs = 2000;    // a line that takes no bytes for this long failed

// How long a TCP connect may take, in seconds (setting "ConnectTimeout" of "Ethernet"): a
// converter behind a GSM or VPN link answers in 6 to 20 s, while one that is gone must not
// hold the job for the system's minutes.
inline constexpr int kDefaultConnectTimeoutS = 20;
inline constexpr int kMinConnectTimeoutS = 1;
inline constexpr int kMaxConnectTimeoutS = 120;

// Text channel of a modem: one read of at most 254 bytes bounded like a serial read of as many
// bytes (5 ms a byte + 20 ms); one write of at most 255 bytes.
inline constexpr std::size_t kTextReadMaxBytes = 254;
inline constexpr int kTextReadMs = 5 * static_cast<int>(kTextReadMaxBytes) + 20;
inline constexpr std::size_t kTextWriteMaxBytes = 255;

// Allowances of one kind of line: the longest gap between two bytes of a reply and the
// longest wait for its first byte (milliseconds), and the attempts before an error.
struct DelayTriple {
    int byteConst;
    int packetConst;
    int packetRetry;
    bool operator==(const DelayTriple&) const = default;
};

// What the settings and the connection dialog allow: allowances of 10 to 10000 ms, 1 to 100
// attempts. The waits below hold any value without overflow, taking more as this much.
inline constexpr int kMinAllowanceMs = 10;
inline constexpr int kMaxAllowanceMs = 10000;
inline constexpr int kMaxAttempts = 100;

// Read attempts a byte position got with allowance T: (T div 10) div 2 + 1, at least one.
constexpr int ReadAttempts(int allowanceMs) {
    return std::clamp(allowanceMs, 0, kMaxAllowanceMs) / 10 / 2 + 1;
}

// Longest wait for one reply byte with allowance T: the attempts times what each took.
// A COM port's read took its own time before the sleep; a socket's returned at once.
constexpr int ByteWaitMs(LinkType type, int allowanceMs) {
    const int attemptMs =
        type == LinkType::Tcp ? kEmptyReadSleepMs : kSerialReadMs + kEmptyReadSleepMs;
    return ReadAttempts(allowanceMs) * attemptMs;
}

// Pause between two attempts of an exchange: (PacketConst div 20 + 1) steps of 20 ms.
constexpr int RetryPauseSteps(int packetConstMs) {
    return packetConstMs < 0 ? 0 : std::min(packetConstMs, kMaxAllowanceMs) / kRetryPauseStepMs + 1;
}

// After a failed attempt the meter may still answer it, late. Such replies come at most one
// attempt's span (first-byte wait and pause) apart, so the line counts as quiet, and the next
// request may go out, once nothing came for that span and a first-byte wait more (or twice
// that has passed on a line that never falls quiet).
constexpr int DrainQuietMs(LinkType type, int packetConstMs) {
    return 2 * ByteWaitMs(type, packetConstMs) + RetryPauseSteps(packetConstMs) * kRetryPauseStepMs;
}

// Pauses of the modem dialogue. The defaults are the dialogue's own; tests shorten them.
// Waits for an answer end as soon as its final result line is in, the guard times around the
// escape "+++" always run in full.
struct ModemTimings {
    int stepMs = 100;                // waits are made of these steps, each followed by a stop check
    int resetWaitSteps = 25;         // for the answer to "ATZ"
    int answerPollSteps = 10;        // one poll for the answer to a dial command
    int failureWaitSteps = 20;       // after an answer that is no connection
    int retryPauseSteps = 52;        // before the next dial attempt
    int readTextMs = kTextReadMs;    // bound of one answer read after a wait
    int escapeGuardBeforeMs = 500;   // silence before "+++"
    int escapeGuardAfterMs = 1500;   // silence after "+++", before "ATH0"
    int hangUpCommandPauseMs = 500;  // after "ATH0" and after the final "ATZ"
};

}  // namespace quorlex
