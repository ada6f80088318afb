// Picks request frames out of the byte stream a meter hears on its line.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace quorlex {

struct Request {
    std::uint8_t address = 0;
    std::uint8_t command = 0;
    std::uint8_t subcommand = 0;
    std::vector<std::uint8_t> data;
    std::vector<std::uint8_t> frame;  // the whole frame as it came
};

class RequestReader {
public:
    // Takes the next byte of the line; a request when this byte completed a sound frame.
    // Bytes outside frames, frames with a broken address check and frames with a wrong
    // checksum are passed over, as a meter does.
    std::optional<Request> Feed(std::uint8_t byte);
    // No frame begun: the next start byte opens one.
    bool Idle() const { return frame_.empty(); }

private:
    std::vector<std::uint8_t> frame_;
};

}  // namespace quorlex
