// Transport component: runs the frame exchange with its retries over a line it is given (a
// COM port, a TCP connection to a serial-to-Ethernet converter, a test's own line), offers the
// read commands of the acquisition and a plain text channel for a modem's AT commands. It
// neither opens nor closes the line: its owner does (link_config.h).
//
// No operation throws: each leaves a code in LastError() (link_errors.h). A read that ends by
// the stop request reports 0 and leaves its destination untouched, so callers test
// StopRequested() after every read.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>

#include "link/frame.h"
#include "link/link.h"
#include "link/link_errors.h"
#include "link/link_timing.h"

namespace quorlex {

enum TextTerminator : int {
    kNoTerminator = 0,
    kTerminatorCR = 1,    // "\r"
    kTerminatorCRLF = 2,  // "\r\n"
};

// Says whether a text read may end with what it has so far (a complete answer, a stop).
using TextDone = std::function<bool(const std::string& text)>;

class Tmod07 {
public:
    // Frames go over link with the allowances of delays: ByteConst for each reply byte after
    // the first, PacketConst for the first byte and the pause between attempts, PacketRetry
    // attempts per exchange. A stop requested through stop ends any wait at once.
    Tmod07(Link& link, DelayTriple delays, std::stop_token stop = {});
    Tmod07(const Tmod07&) = delete;
    Tmod07& operator=(const Tmod07&) = delete;

    // Moves the exchange to another line (the same one reopened after a break). A new TCP
    // connection carries nothing of the old one's late replies.
    void SetLink(Link& link) {
        link_ = &link;
        if (link.Type() == LinkType::Tcp) unanswered_.reset();
    }
    void SetDelays(DelayTriple delays) { delays_ = delays; }
    const DelayTriple& Delays() const { return delays_; }
    bool StopRequested() const { return stop_.stop_requested(); }

    std::int32_t LastError() const { return lastError_; }
    std::string ErrorText() const;

    // Identification and version texts; empty when the exchange failed.
    std::string ReadIdentification(std::uint8_t address);
    std::string ReadVersion(std::uint8_t address);

    // Memory reads of count bytes into dest (at least count bytes). dest is written only when
    // the exchange succeeded and the reply carried at least count bytes.
    void ReadTimerMemory(std::uint8_t address, std::uint16_t memoryAddress, std::uint8_t count,
                         std::uint8_t* dest);
    void ReadInternalMemory(std::uint8_t address, std::uint8_t memoryAddress, std::uint8_t count,
                            std::uint8_t* dest);
    void ReadFlashMemory(std::uint8_t address, std::uint32_t memoryAddress, std::uint8_t count,
                         std::uint8_t* dest);
    void ReadParameterMemory(std::uint8_t address, std::uint16_t memoryAddress, std::uint8_t count,
                             std::uint8_t* dest);

    // Text channel to a modem (COM ports only; on a TCP link both do nothing).
    // SendText empties both queues and writes text and terminator (at most 255 bytes);
    // LastError 0 when every byte went out, else 2.
    void SendText(const std::string& text, int terminator);
    // What arrives within 5 ms a byte plus 20 ms (at most 254 bytes, 1290 ms); then both
    // queues are emptied.
    std::string ReadText();
    // The same within timeoutMs; ends early once done(text) holds, which is asked before the
    // first byte, after every byte and at least every 20 ms while nothing comes.
    std::string ReadText(int timeoutMs, const TextDone& done);

private:
    enum class Outcome { Replied, Stopped, Failed };

    // One exchange with retries; the reply in rx_ must carry at least minData bytes.
    Outcome Exchange(std::uint8_t address, std::uint8_t command, std::uint8_t subcommand,
                     const std::uint8_t* data, std::uint8_t size, std::uint8_t minData);
    void ReadMemory(std::uint8_t address, std::uint8_t command, std::uint8_t subcommand,
                    const std::uint8_t* data, std::uint8_t size, std::uint8_t count,
                    std::uint8_t* dest);
    std::string ReadDeviceText(std::uint8_t address, std::uint8_t subcommand);
    bool CarriesText() const;

    Link* link_;
    DelayTriple delays_;
    std::stop_token stop_;
    std::int32_t lastError_ = kLinkOk;
    // The address of a request that got no reply in time: its reply may still come.
    std::optional<std::uint8_t> unanswered_;
    std::array<std::uint8_t, kMaxRequestFrame> tx_{};
    std::array<std::uint8_t, kMaxReplyFrame> rx_{};
};

}  // namespace quorlex
