#include "link/modem_answer.h"

#include <algorithm>

namespace quorlex {

namespace {

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

bool StartsWithAt(const std::string& text, std::size_t from) {
    return text.size() >= from + 2 && (text[from] == 'A' || text[from] == 'a') &&
           (text[from + 1] == 'T' || text[from + 1] == 't');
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
    if (!StartsWithAt(upperAnswer, 0)) return upperAnswer;
    const auto end = std::find_if(upperAnswer.begin(), upperAnswer.end(), IsLineEnd);
    return end == upperAnswer.end() ? std::string() : std::string(end + 1, upperAnswer.end());
}

bool AnswerComplete(const std::string& text) {
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!IsLineEnd(text[i])) continue;
        const std::string line = TrimAnswer(text.substr(lineStart, i - lineStart));
        if (!line.empty() && !StartsWithAt(line, 0)) return true;
        lineStart = i + 1;
    }
    return false;
}

}  // namespace quorlex
