/*
 * Polls a GSM modem for its signal level and turns each reply into a text and a colour for an
 * observer. PollGsmSignal opens the line, empties it and shows the waiting level. It then loops:
 * empty the line, write the command, let CollectAnswer gather bytes until the line goes quiet, and
 * let LevelOfAnswer judge them. A stop or a broken exchange ends the loop. The observer gets
 * Connected before anything else and Disconnected last, also when the port does not open.
 */
#include "tools/gsm_signal.h"

#include <charconv>

#include "tools/tool_line.h"
#include "tools/tool_timing.h"

namespace quorlex {

namespace {

constexpr char kCsqCommand[] = "AT+CSQ\r";

// Every byte up to and including the space counts as blank, CR and LF too; the unsigned cast keeps
// bytes above 127, negative as a signed char, from counting as blank.
bool Blank(char c) { return static_cast<unsigned char>(c) <= 32; }

// Answer: the line went quiet or the size cap was reached; Stopped: the stop token fired; Broken:
// the line reported a failure.
enum class Collected { Answer, Stopped, Broken };

// Collects one answer: bytes until 11 empty reads in a row or the 255th byte.
Collected CollectAnswer(Link& line, const std::stop_token& stop, std::string& answer) {
    int emptyReads = 0;
    // A byte that arrives resets emptyReads, so only silent reads in a row end the answer; a modem
    // that never goes quiet is cut off at kGsmReplyMaxBytes.
    while (answer.size() < kGsmReplyMaxBytes && emptyReads < kGsmEmptyReadsToEnd) {
        // Checked before every read, so a stop is seen within one read's wait.
        if (stop.stop_requested()) return Collected::Stopped;
        std::uint8_t byte = 0;
        switch (line.ReadByte(byte, kGsmEmptyReadMs)) {
            case ReadStatus::Byte:
                answer += static_cast<char>(byte);
                emptyReads = 0;
                break;
            case ReadStatus::Nothing:
                ++emptyReads;
                break;
            case ReadStatus::Broken:
                return Collected::Broken;
        }
    }
    // Also returned when the cap cut the answer short; the truncated bytes are judged like any
    // other answer.
    return Collected::Answer;
}

}  // namespace

SignalLevel WaitingLevel() { return {"WAIT", SignalColour::Grey}; }

SignalLevel LevelOfAnswer(const std::string& answer) {
    const SignalLevel failed{"ERR", SignalColour::Red};
    // Grey tells "nothing came back" apart from the red ERR of an answer that came but could not
    // be read.
    if (answer.empty()) return {"ERR", SignalColour::Grey};
    std::size_t begin = 0, end = answer.size();
    while (begin < end && Blank(answer[begin])) ++begin;
    while (end > begin && Blank(answer[end - 1])) --end;
    const std::string text = answer.substr(begin, end - begin);
    const auto csq = text.find("+CSQ:");
    // Example: "\r\n+CSQ: 15,99\r\n\r\nOK\r\n" trims to text starting with "+CSQ:" at 0, contains
    // "OK", and its digits start at index 6.
    if (csq == std::string::npos || text.find("OK") == std::string::npos) return failed;
    // The level is the first number after "+CSQ:", so that digits of anything the modem sent
    // before it (an unsolicited line, an echo) are never taken for it.
    const auto digits = text.find_first_not_of(' ', csq + 5);
    if (digits == std::string::npos) return failed;
    int level = 0;
    const char* first = text.data() + digits;
    // from_chars stops at the first non-digit, so "15,99" gives 15 and the part after the comma is
    // ignored; a leading minus sign is read too.
    const auto [stop, ec] = std::from_chars(first, text.data() + text.size(), level);
    // stop == first means no digit followed; a value too large for int sets ec; a negative level
    // comes from a minus sign.
    if (ec != std::errc{} || stop == first || level < 0) return failed;
    if (level >= 32) return {"??", SignalColour::Red};
    // Boundaries: 10 is yellow, 11 and 20 blue, 21 to 31 lime.
    const SignalColour colour = level <= 10   ? SignalColour::Yellow
                                : level <= 20 ? SignalColour::Blue
                                              : SignalColour::Lime;
    return {std::to_string(level), colour};
}

std::string ColourName(SignalColour colour) {
    switch (colour) {
        case SignalColour::Grey:
            return "серый";
        case SignalColour::Red:
            return "красный";
        case SignalColour::Yellow:
            return "желтый";
        case SignalColour::Blue:
            return "синий";
        case SignalColour::Lime:
            return "зеленый";
    }
    // Reached only for a value outside the five enumerators.
    return {};
}

void PollGsmSignal(const LinkConfig& line, GsmObserver& observer, std::stop_token stop) {
    observer.Connected();
    LinkOpening opening = OpenLink(line);
    if (!opening.link) {
        std::string text = "Невозможно открыть COM-порт";
        // The reason goes on a second line, and only when OpeningReason gives one.
        if (const std::string reason = OpeningReason(line, opening); !reason.empty())
            text += "\r\n" + reason;
        observer.ShowError(text);
        observer.Disconnected();
        return;
    }
    Link& port = *opening.link;
    port.Purge();
    observer.ShowLevel(WaitingLevel());
    const auto command = reinterpret_cast<const std::uint8_t*>(kCsqCommand);
    // sizeof counts the terminating NUL; minus one sends the command through its "\r" and no
    // further.
    const std::size_t commandSize = sizeof kCsqCommand - 1;
    while (!stop.stop_requested()) {
        // What is left of an earlier answer is not part of this one.
        port.Purge();
        std::string answer;
        // A write that sends fewer bytes counts as a broken line, and no answer is awaited.
        const Collected collected = port.Write(command, commandSize) == commandSize
                                        ? CollectAnswer(port, stop, answer)
                                        : Collected::Broken;
        if (collected == Collected::Stopped) break;
        if (collected == Collected::Broken) {
            observer.ShowError("Ошибка обмена с портом " + ComName(line.comPort) +
                               ", чтение данных остановлено");
            break;
        }
        // Red and grey verdicts are shown too and the polling goes on; only a stop or a broken
        // line ends it.
        observer.ShowLevel(LevelOfAnswer(answer));
    }
    // Reached after a stop and after a broken exchange alike; the failed-open path has returned
    // before the port exists.
    port.Close();
    observer.Disconnected();
}

}  // namespace quorlex
