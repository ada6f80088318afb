/*
 * Encodes UTF-8 as Windows-1251 by walking the text one sequence at a time: ASCII bytes pass
 * through, each complete multi-byte sequence is looked up in a reverse table built from the
 * decoder, and anything else becomes "?".
 */
#include "shell/utf8_to_cp1251.h"

#include <unordered_map>

#include "stats/cp1251.h"

namespace quorlex {

namespace {

// The UTF-8 of every upper-half byte, turned round, so that the code page has one table.
const std::unordered_map<std::string, char>& UpperHalf() {
    // Built once, on first use: 128 entries, from the decoded UTF-8 of each byte 0x80–0xFF back to
    // that byte, which relies on the decoder giving one character per byte.
    static const auto table = [] {
        std::unordered_map<std::string, char> bytes;
        for (int b = 0x80; b < 0x100; ++b)
            bytes.emplace(Cp1251ToUtf8(std::string(1, char(b))), char(b));
        return bytes;
    }();
    return table;
}

// Length of the UTF-8 sequence at 'at', or 0 when it is broken.
std::size_t SequenceLength(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 0;
    // Lead bytes 110xxxxx, 1110xxxx and 11110xxx start sequences of 2, 3 and 4 bytes; a stray
    // continuation byte or an invalid lead leaves the length 0.
    if ((lead & 0xE0) == 0xC0)
        length = 2;
    else if ((lead & 0xF0) == 0xE0)
        length = 3;
    else if ((lead & 0xF8) == 0xF0)
        length = 4;
    // A sequence cut short by the end of the text, or one with a byte that is not 10xxxxxx, counts
    // as broken.
    if (length == 0 || at + length > text.size()) return 0;
    for (std::size_t i = 1; i < length; ++i)
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return 0;
    return length;
}

}  // namespace

std::string Utf8ToCp1251(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        if (static_cast<unsigned char>(utf8[at]) < 0x80) {
            out += utf8[at++];
            continue;
        }
        const std::size_t length = SequenceLength(utf8, at);
        if (length == 0) {
            out += '?';
            // Only one byte is skipped, so the bytes after a broken lead are examined again on
            // their own.
            ++at;
            continue;
        }
        const auto found = UpperHalf().find(std::string(utf8.substr(at, length)));
        // A valid character outside the code page, of any length, becomes one "?".
        out += found == UpperHalf().end() ? '?' : found->second;
        at += length;
    }
    return out;
}

}  // namespace quorlex
