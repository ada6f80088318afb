/*
 * Assembles request frames byte by byte. Bytes are ignored until a start byte arrives. The address
 * check byte is tested as soon as it comes, and the frame ends when its length field says. A
 * checksum over every byte but the last decides whether the request is returned.
 */
#include "simulator/request_reader.h"

#include "link/frame.h"

namespace quorlex {

std::optional<Request> RequestReader::Feed(std::uint8_t byte) {
    if (frame_.empty() && byte != kRequestStart) return std::nullopt;
    frame_.push_back(byte);
    const std::size_t size = frame_.size();
    // The check byte must be the address inverted: address 0x05 needs 0xFA.
    if (size == kFrameAddressCheck + 1 && (frame_[kFrameAddress] ^ 0xFF) != byte) {
        frame_.clear();
        // The broken frame may have hidden a real start byte.
        if (byte == kRequestStart) frame_.push_back(byte);
        return std::nullopt;
    }
    // The length field is only read once all the overhead bytes are present.
    if (size < kFrameOverhead || size < kFrameOverhead + frame_[kFrameLength]) return std::nullopt;

    std::vector<std::uint8_t> frame;
    // The swap empties frame_, so the reader is idle whether or not the checksum passes.
    frame.swap(frame_);
    if (FrameChecksum(frame.data(), frame.size() - 1) != frame.back()) return std::nullopt;
    Request request;
    request.address = frame[kFrameAddress];
    request.command = frame[kFrameCommand];
    request.subcommand = frame[kFrameSubcommand];
    request.data.assign(frame.begin() + kFrameData, frame.end() - 1);
    request.frame = std::move(frame);
    return request;
}

}  // namespace quorlex
