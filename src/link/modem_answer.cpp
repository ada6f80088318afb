#include "link/modem_answer.h"

#include <algorithm>
#include <iterator>

namespace quorlex {

namespace {

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

bool StartsWithAt(const std::string& text) {
    return text.size() >= 2 && (text[0] == 'A' || text[0] == 'a') &&
           (text[1] == 'T' || text[1] == 't');
}

// The lines of the text, trimmed, without empty ones and without the modem's echo of
// commands (no result of a Hayes modem begins with "AT"). The last line counts only when
// `whole` is false or it is ended by a line break.
std::vector<std::string> Lines(const std::string& text, bool whole) {
    std::vector<std::string> lines;
    auto start = text.begin();
    for (;;) {
        const auto end = std::find_if(start, text.end(), IsLineEnd);
        if (end == text.end() && whole) break;
        const std::string line = TrimAnswer(std::string(start, end));
        if (!line.empty() && !StartsWithAt(line)) lines.push_back(line);
        if (end == text.end()) break;
        start = std::next(end);
    }
    return lines;
}

}  // namespace

std::string ToUpperAscii(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; });
    return text;
}

std::string TrimAnswer(const std::string& text) {
    constexpr const char* kBlanks = " \t\r\n";
    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

std::string DropEcho(const std::string& upperAnswer) {
    if (!StartsWithAt(upperAnswer)) return upperAnswer;
    const auto end = std::find_if(upperAnswer.begin(), upperAnswer.end(), IsLineEnd);
    return end == upperAnswer.end() ? std::string() : std::string(end + 1, upperAnswer.end());
}

bool IsFinalResult(const std::string& line, Awaited awaited) {
    if (line == "ERROR") return true;
    if (awaited == Awaited::CommandAnswer) return line == "OK";
    // Some modems spell the missing dial tone in two words.
    return line.rfind("CONNECT", 0) == 0 || line == "BUSY" || line == "NO CARRIER" ||
           line == "NO DIALTONE" || line == "NO DIAL TONE" || line == "NO ANSWER";
}

bool HasFinalResult(const std::string& text, Awaited awaited) {
    const std::vector<std::string> lines = Lines(ToUpperAscii(text), true);
    return std::any_of(lines.begin(), lines.end(),
                       [awaited](const std::string& line) { return IsFinalResult(line, awaited); });
}

CallAnswer ReadCallAnswer(const std::string& upperAnswer) {
    CallAnswer answer;
    for (std::string& line : Lines(upperAnswer, false)) {
        if (IsFinalResult(line, Awaited::CallOutcome)) {
            answer.outcome = std::move(line);
            break;
        }
        answer.progress.push_back(std::move(line));
    }
    return answer;
}

}  // namespace quorlex
