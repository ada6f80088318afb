/*
 * Builds JSON text fragments: escaped strings from UTF-8 bytes, numbers in their shortest form,
 * and booleans.
 */
#include "json.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace quorlex::cli {

namespace {

template <typename T>
std::string ShortestNumber(T value) {
    // JSON has no NaN or infinity, so both become null; to_chars without a format then gives the
    // shortest text that reads back to the same value.
    if (!std::isfinite(value)) return "null";
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

}  // namespace

std::string JsonString(std::string_view utf8) {
    std::string out = "\"";
    for (const char ch : utf8) {
        const auto b = static_cast<unsigned char>(ch);
        if (ch == '"' || ch == '\\') {
            out += '\\';
            out += ch;
        } else if (b < 0x20 || b == 0x7F) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", unsigned(b));
            out += escape;
        } else {
            out += ch;
        }
    }
    return out + '"';
}

std::string JsonNumber(double value) { return ShortestNumber(value); }
std::string JsonNumber(float value) { return ShortestNumber(value); }
std::string JsonBool(bool value) { return value ? "true" : "false"; }

}  // namespace quorlex::cli
