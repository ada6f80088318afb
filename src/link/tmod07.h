// Transport component: owns one link to the meters of a line (a COM port, or a TCP connection
// to a serial-to-Ethernet converter), runs the frame exchange with its retries, offers the
// read commands of the acquisition and a plain text channel for a modem's AT commands.
//
// No operation throws: each leaves a code in LastError() (link_errors.h). A read that ends by
// the stop request reports 0 and leaves its destination untouched, so callers test
// StopRequested after every read.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "link/frame.h"
#include "link/link.h"
#include "link/link_errors.h"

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
    Tmod07();
    ~Tmod07();
    Tmod07(const Tmod07&) = delete;
    Tmod07& operator=(const Tmod07&) = delete;

    // Link parameters, set before Open.
    void SetUseSocket(bool useSocket);
    void SetIPAddress(const std::string& address);  // kept only when it contains a "."
    void SetIPPort(std::uint16_t port);
    void SetByteConst(std::int32_t ms);    // allowance for each reply byte after the first
    void SetPacketConst(std::int32_t ms);  // allowance for the first byte; pause between attempts
    void SetPacketRetry(std::int32_t attempts);  // attempts per exchange
    // Device that Open(n, ...) opens for COMn; empty (the default) means /dev/ttyS(n-1).
    void SetPortDevice(std::string path);

    bool UseSocket() const { return useSocket_; }
    const std::string& IPAddress() const { return ipAddress_; }
    std::uint16_t IPPort() const { return ipPort_; }
    std::int32_t ByteConst() const { return byteConst_; }
    std::int32_t PacketConst() const { return packetConst_; }
    std::int32_t PacketRetry() const { return packetRetry_; }
    const std::string& PortDevice() const { return portDevice_; }
    std::uint8_t PortNumber() const { return portNumber_; }  // of the last successful COM open
    std::int32_t BaudRate() const { return baudRate_; }      // of the last successful COM open

    // Closes an open link first, then opens the COM port or connects the socket.
    // False with LastError 100 (port), or 101, 102, 105, 111 (socket).
    bool Open(std::uint8_t port, std::int32_t baud);
    void Close();
    bool IsOpen() const { return link_ != nullptr; }
    // Takes a link that is already open (a test's own line); closes the current one first.
    void Attach(std::unique_ptr<Link> link);

    std::int32_t LastError() const { return lastError_; }
    std::string ErrorText() const;
    // Why the last Open failed, in words a service engineer can act on (missing device, no
    // rights and the dialout group, port taken, connection refused); empty after a success.
    const std::string& ErrorDetail() const { return errorDetail_; }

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

    // Text channel to a modem (COM links only; on a socket link both do nothing).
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

    bool OpenSerial(std::uint8_t port, std::int32_t baud);
    bool OpenSocket();
    // One exchange with retries; the reply in rx_ must carry at least minData bytes.
    Outcome Exchange(std::uint8_t address, std::uint8_t command, std::uint8_t subcommand,
                     const std::uint8_t* data, std::uint8_t size, std::uint8_t minData);
    void ReadMemory(std::uint8_t address, std::uint8_t command, std::uint8_t subcommand,
                    const std::uint8_t* data, std::uint8_t size, std::uint8_t count,
                    std::uint8_t* dest);
    std::string ReadDeviceText(std::uint8_t address, std::uint8_t subcommand);

    bool useSocket_ = false;
    std::string ipAddress_;
    std::uint16_t ipPort_ = 0;
    std::int32_t byteConst_ = 0;
    std::int32_t packetConst_ = 0;
    std::int32_t packetRetry_ = 0;
    std::string portDevice_;
    std::uint8_t portNumber_ = 0;
    std::int32_t baudRate_ = 0;

    std::unique_ptr<Link> link_;
    std::int32_t lastError_ = kLinkOk;
    std::string errorDetail_;
    std::array<std::uint8_t, kMaxRequestFrame> tx_{};
    std::array<std::uint8_t, kMaxReplyFrame> rx_{};
};

}  // namespace quorlex
