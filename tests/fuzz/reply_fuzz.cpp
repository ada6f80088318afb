// Whatever a line brings, into the frame exchange: each request is answered by the next piece
// of the input, and every read must either succeed with a sound reply or leave its
// destination untouched with an error.
//
// Input: a byte of options (link type, byte and first-byte allowances), then steps of three
// bytes (the read, the meter's address, the length n of the answer) each followed by its n
// answer bytes, which the line brings after the next request.
#include <algorithm>
#include <array>
#include <deque>
#include <span>

#include "fuzz_target.h"
#include "link/tmod07.h"

namespace {

using namespace quorlex;
using fuzz::Require;

// A line whose far end answers each request with the next answer of the input, at once; a
// line with nothing more to bring counts as broken, so that no wait takes real time.
class PlayedLink final : public Link {
public:
    PlayedLink(LinkType type, std::deque<std::span<const std::uint8_t>>& answers)
        : type_(type), answers_(answers) {}
    LinkType Type() const override { return type_; }
    std::size_t Write(const std::uint8_t*, std::size_t size) override {
        if (!answers_.empty()) {
            pending_.insert(pending_.end(), answers_.front().begin(), answers_.front().end());
            answers_.pop_front();
        }
        return size;
    }
    ReadStatus ReadByte(std::uint8_t& byte, int) override {
        if (pending_.empty()) return ReadStatus::Broken;
        byte = pending_.front();
        pending_.pop_front();
        return ReadStatus::Byte;
    }
    void Purge() override { pending_.clear(); }
    void Close() override {}
    bool IsOpen() const override { return true; }

private:
    LinkType type_;
    std::deque<std::span<const std::uint8_t>>& answers_;
    std::deque<std::uint8_t> pending_;
};

constexpr std::uint8_t kUntouched = 0xA5;

// A memory read of count bytes: on failure its destination keeps every byte it had.
template <typename Read>
void CheckedRead(Tmod07& frames, std::uint8_t count, Read read) {
    std::array<std::uint8_t, 256> dest;
    dest.fill(kUntouched);
    read(dest.data());
    const bool untouched =
        std::all_of(dest.begin(), dest.end(), [](std::uint8_t b) { return b == kUntouched; });
    Require(frames.LastError() == kLinkOk || untouched);
    // Never a byte beyond the count asked for.
    Require(std::all_of(dest.begin() + count, dest.end(),
                        [](std::uint8_t b) { return b == kUntouched; }));
}

// The four memory reads, each at a place made of one byte of the input.
using MemoryRead = void (*)(Tmod07& frames, std::uint8_t address, std::uint8_t at,
                            std::uint8_t count, std::uint8_t* dest);
constexpr MemoryRead kMemoryReads[] = {
    [](Tmod07& f, std::uint8_t a, std::uint8_t at, std::uint8_t n, std::uint8_t* d) {
        f.ReadTimerMemory(a, at, n, d);
    },
    [](Tmod07& f, std::uint8_t a, std::uint8_t at, std::uint8_t n, std::uint8_t* d) {
        f.ReadInternalMemory(a, at, n, d);
    },
    [](Tmod07& f, std::uint8_t a, std::uint8_t at, std::uint8_t n, std::uint8_t* d) {
        f.ReadFlashMemory(a, std::uint32_t(at) << 8, n, d);
    },
    [](Tmod07& f, std::uint8_t a, std::uint8_t at, std::uint8_t n, std::uint8_t* d) {
        f.ReadParameterMemory(a, at, n, d);
    },
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::uint8_t options = data[0];
    struct Step {
        std::uint8_t read, address, count;
    };
    std::vector<Step> steps;
    std::deque<std::span<const std::uint8_t>> answers;
    for (std::size_t at = 1; at + 3 <= size;) {
        const Step step{data[at], data[at + 1], data[at + 2]};
        const std::size_t length = std::min<std::size_t>(step.count, size - at - 3);
        answers.emplace_back(data + at + 3, length);
        steps.push_back(step);
        at += 3 + length;
    }
    PlayedLink line(options & 1 ? LinkType::Tcp : LinkType::Serial, answers);
    // One attempt an exchange: a pause between attempts would take real time.
    Tmod07 frames(line, {10 + (options >> 1 & 7) * 10, 10 + (options >> 4) * 20, 1});
    for (const Step& step : steps) {
        const std::uint8_t count = std::uint8_t(step.count % 71);
        const int read = step.read % 7;
        if (read == 0) {
            Require(frames.ReadIdentification(step.address).size() <= kMaxReplyData);
        } else if (read == 1) {
            Require(frames.ReadVersion(step.address).size() <= kMaxReplyData);
        } else if (read < 6) {
            CheckedRead(frames, count, [&](std::uint8_t* dest) {
                kMemoryReads[read - 2](frames, step.address, step.read, count, dest);
            });
        } else {
            // A modem's text channel: the answer is whatever came, up to its limit.
            frames.SendText("AT", kTerminatorCR);
            Require(frames.ReadText().size() <= kTextReadMaxBytes);
        }
    }
    return 0;
}
