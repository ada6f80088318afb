/*
 * Splits a settings file's bytes into lines that remember their own line ends, finds sections and
 * keys by scanning those lines, and joins them back in the same order. Parse fills lines_ and
 * lineEnd_. Value, Keys and Set all start from FindSection and then use SectionEnd and FindKey,
 * which work on line indexes and return npos for "not found". Only Set changes lines_, by
 * replacing one line or inserting new ones, so Serialize gives back every untouched line as it was
 * read.
 */
#include "shell/ini_document.h"

#include <algorithm>

namespace quorlex {

namespace {

constexpr std::string_view kBlanks = " \t";

std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// Windows-1251 letters: Latin A-Z, Cyrillic А-Я at 0xC0 and Ё at 0xA8.
unsigned char FoldCase(unsigned char c) {
    // Adding 32 maps an upper-case letter to its lower-case one, as 'Q' 0x51 to 'q' 0x71; every
    // other byte compares as it is.
    if (c >= 'A' && c <= 'Z') return c + 32;
    if (c >= 0xC0 && c <= 0xDF) return c + 32;
    if (c == 0xA8) return 0xB8;
    return c;
}

std::optional<std::string_view> SectionName(std::string_view line) {
    line = Trim(line);
    if (line.empty() || line.front() != '[') return std::nullopt;
    const auto close = line.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    // The name runs to the first ']' and anything after it is ignored, so "[ Main ] ; note" gives
    // "Main"; a line without ']' is no header.
    return Trim(line.substr(1, close - 1));
}

bool IsComment(std::string_view line) {
    line = Trim(line);
    return !line.empty() && line.front() == ';';
}

std::optional<std::string_view> KeyName(std::string_view line) {
    if (IsComment(line)) return std::nullopt;
    // The name is everything before the first '=', trimmed, so "=x" gives an empty name and a line
    // with no '=' is not a key line.
    const auto equals = line.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    return Trim(line.substr(0, equals));
}

}  // namespace

bool SameName(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return FoldCase(static_cast<unsigned char>(x)) == FoldCase(static_cast<unsigned char>(y));
    });
}

IniDocument IniDocument::Parse(std::string_view bytes) {
    IniDocument document;
    const auto firstBreak = bytes.find('\n');
    // The first line break decides: a bare "\n" makes new lines use "\n", while "\r\n" or a file
    // without any break keeps the default "\r\n".
    if (firstBreak != std::string_view::npos && (firstBreak == 0 || bytes[firstBreak - 1] != '\r'))
        document.lineEnd_ = "\n";
    while (!bytes.empty()) {
        const auto end = bytes.find('\n');
        std::string_view text = bytes.substr(0, end);
        if (end == std::string_view::npos) {
            // Bytes after the last '\n' form a final line with no end. A file ending in '\n' adds
            // no empty line, because the loop stops on empty input, and an empty file gives no
            // lines.
            document.lines_.push_back({std::string(text), ""});
            break;
        }
        // A '\r' counts only right before '\n': "a\r\nb\n" gives {"a","\r\n"} and {"b","\n"}.
        const bool crlf = !text.empty() && text.back() == '\r';
        if (crlf) text.remove_suffix(1);
        document.lines_.push_back({std::string(text), crlf ? "\r\n" : "\n"});
        bytes.remove_prefix(end + 1);
    }
    return document;
}

std::string IniDocument::Serialize() const {
    std::string bytes;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        bytes += lines_[i].text;
        // A file's last line without a break gets one once a line follows it.
        bytes += lines_[i].end.empty() && i + 1 < lines_.size() ? lineEnd_ : lines_[i].end;
    }
    return bytes;
}

std::size_t IniDocument::FindSection(std::string_view section) const {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const auto name = SectionName(lines_[i].text);
        // The first header of that name wins, so a later section with the same name is never
        // searched, and lines before any header belong to no section.
        if (name && SameName(*name, section)) return i;
    }
    return npos;
}

std::size_t IniDocument::SectionEnd(std::size_t header) const {
    std::size_t i = header + 1;
    while (i < lines_.size() && !SectionName(lines_[i].text)) ++i;
    return i;
}

std::size_t IniDocument::FindKey(std::size_t header, std::string_view key) const {
    const std::size_t end = SectionEnd(header);
    for (std::size_t i = header + 1; i < end; ++i) {
        // Comment lines and lines without '=' are skipped, so "; key=1" is not found.
        const auto name = KeyName(lines_[i].text);
        if (name && SameName(*name, key)) return i;
    }
    return npos;
}

std::optional<std::string> IniDocument::Value(std::string_view section,
                                              std::string_view key) const {
    const std::size_t header = FindSection(section);
    if (header == npos) return std::nullopt;
    const std::size_t line = FindKey(header, key);
    if (line == npos) return std::nullopt;
    const std::string_view text = lines_[line].text;
    return std::string(Trim(text.substr(text.find('=') + 1)));
}

std::vector<std::string> IniDocument::Keys(std::string_view section) const {
    std::vector<std::string> keys;
    const std::size_t header = FindSection(section);
    if (header == npos) return keys;
    const std::size_t end = SectionEnd(header);
    for (std::size_t i = header + 1; i < end; ++i)
        if (const auto name = KeyName(lines_[i].text); name && !name->empty()) keys.emplace_back(*name);
    return keys;
}

void IniDocument::Set(std::string_view section, std::string_view key, std::string_view value) {
    std::string text = std::string(key) + "=" + std::string(value);
    const std::size_t header = FindSection(section);
    if (header == npos) {
        // A blank line separates the new section from a last line that has text; a last line
        // without its own end gets lineEnd_ from Serialize once these follow it.
        if (!lines_.empty() && !Trim(lines_.back().text).empty()) lines_.push_back({"", lineEnd_});
        lines_.push_back({"[" + std::string(section) + "]", lineEnd_});
        lines_.push_back({std::move(text), lineEnd_});
        return;
    }
    if (const std::size_t existing = FindKey(header, key); existing != npos) {
        // The whole line becomes the caller's "key=value", so the key's spelling in the file,
        // blanks around '=' and anything after the value are replaced.
        lines_[existing].text = std::move(text);
        return;
    }
    // After the section's last line that is not blank, so that a blank line before the next
    // section stays where it was.
    std::size_t at = SectionEnd(header);
    while (at > header + 1 && Trim(lines_[at - 1].text).empty()) --at;
    // Example: [S], a=1, a blank line, [T] give a SectionEnd of 3; the blank line moves the
    // insertion point to 2, so "b=2" goes right after "a=1".
    lines_.insert(lines_.begin() + at, {std::move(text), lineEnd_});
}

}  // namespace quorlex
