#include "conversions/json_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <ostream>

namespace quorlex {

namespace {

// What the writer hands to the stream at a time: a pipe's worth.
constexpr std::size_t kWriteSize = 64 * 1024;

template <typename T>
char* WriteShortest(char* at, T value) {
    // Half the figures of a listing are zero (channels a system does not use).
    if (value == 0 && !std::signbit(value)) {
        *at = '0';
        return at + 1;
    }
    if (!std::isfinite(value)) {
        constexpr std::string_view kNull = "null";
        return std::copy(kNull.begin(), kNull.end(), at);
    }
    return std::to_chars(at, at + kMaxNumberText, value).ptr;
}

}  // namespace

char* WriteJsonNumber(char* at, double value) { return WriteShortest(at, value); }
char* WriteJsonNumber(char* at, float value) { return WriteShortest(at, value); }
char* WriteJsonInteger(char* at, std::int64_t value) {
    return std::to_chars(at, at + kMaxNumberText, value).ptr;
}

char* WriteJsonString(char* at, std::string_view utf8) {
    *at++ = '"';
    for (const char ch : utf8) {
        const auto b = static_cast<unsigned char>(ch);
        if (ch == '"' || ch == '\\') {
            *at++ = '\\';
            *at++ = ch;
        } else if (b < 0x20 || b == 0x7F) {
            constexpr char kDigits[] = "0123456789abcdef";
            at = std::copy_n("\\u00", 4, at);
            *at++ = kDigits[b >> 4];
            *at++ = kDigits[b & 0x0F];
        } else {
            *at++ = ch;
        }
    }
    *at++ = '"';
    return at;
}

std::string JsonString(std::string_view utf8) {
    std::string text(JsonStringRoom(utf8), '\0');
    text.resize(std::size_t(WriteJsonString(text.data(), utf8) - text.data()));
    return text;
}

std::string JsonNumber(double value) {
    char text[kMaxNumberText];
    return std::string(text, WriteJsonNumber(text, value));
}

std::string JsonNumber(float value) {
    char text[kMaxNumberText];
    return std::string(text, WriteJsonNumber(text, value));
}

std::string JsonBool(bool value) { return value ? "true" : "false"; }

void JsonWriter::Text(std::string_view text) {
    used_ = std::copy(text.begin(), text.end(), Room(text.size())) - Data();
}

char* JsonWriter::Room(std::size_t size) {
    if (buffer_.size() < used_ + size) buffer_.resize(std::max(used_ + size, 2 * kWriteSize));
    return Data() + used_;
}

void JsonWriter::EndLine() {
    Text("\n");
    if (used_ >= kWriteSize) Flush();
}

void JsonWriter::Flush() {
    out_.write(Data(), std::streamsize(used_));
    used_ = 0;
}

}  // namespace quorlex
