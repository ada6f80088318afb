#include "tools/karbo_link.h"

#include "tools/tool_timing.h"

namespace quorlex {

KarboRequest MakeKarboRequest(KarboMemory memory, std::uint16_t argument) {
    KarboRequest request = {kKarboRequestStart,
                            kKarboRequestFixed,
                            static_cast<std::uint8_t>(memory),
                            static_cast<std::uint8_t>(argument >> 8),
                            static_cast<std::uint8_t>(argument & 0xFF),
                            0};
    std::uint8_t sum = 0;
    for (std::size_t i = 0; i + 1 < request.size(); ++i) sum += request[i];
    request.back() = static_cast<std::uint8_t>(~sum);
    return request;
}

std::string KarboStatusText(KarboStatus status) {
    switch (status) {
        case KarboStatus::Ok:
            return {};
        case KarboStatus::NoReply:
            return "нет ответа адаптера";
        case KarboStatus::BadEepromReply:
        case KarboStatus::BadFlashReply:
            return "неверный ответ адаптера";
    }
    return {};
}

KarboStatus ReadKarboBlock(Link& line, KarboMemory memory, std::uint16_t argument,
                           std::uint8_t* dest) {
    // Nothing that arrived before the request is taken for the reply. Both queues are emptied
    // once, before the request: emptying them between its bytes would drop bytes of the
    // request itself that the port has not sent yet.
    const KarboRequest request = MakeKarboRequest(memory, argument);
    line.Purge();
    if (line.Write(request.data(), request.size()) != request.size()) return KarboStatus::NoReply;
    const auto receive = [&line](std::uint8_t& byte) {
        return line.ReadByte(byte, kAdapterByteWaitMs) == ReadStatus::Byte;
    };
    std::uint8_t first = 0;
    if (!receive(first)) return KarboStatus::NoReply;
    if (first != kKarboReplyStart)
        return memory == KarboMemory::Eeprom ? KarboStatus::BadEepromReply
                                             : KarboStatus::BadFlashReply;
    for (std::size_t i = 0; i < kKarboBlockSize; ++i)
        if (!receive(dest[i])) return KarboStatus::NoReply;
    std::uint8_t closing = 0;
    return receive(closing) ? KarboStatus::Ok : KarboStatus::NoReply;
}

}  // namespace quorlex
