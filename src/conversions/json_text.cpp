#include "conversions/json_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <ostream>

namespace quorlex {

namespace {

// What the writer hands to the stream at a time: a pipe's worth.
constexpr std::size_t kWriteSize = 64 * 1024;

// A value within a billion that is the double nearest some decimal of at most three places
// (a temperature, a pressure, a count of hours) has that decimal as its shortest text: its
// neighbours lie far closer together than a thousandth. The text is then written straight
// from the integer, not by the general method; anything else is left to that method.
char* WriteShortDecimal(char* at, double value) {
    const double magnitude = std::fabs(value);
    if (!(magnitude < 1e9)) return nullptr;
    const auto thousandths = std::uint64_t(magnitude * 1000.0 + 0.5);
    if (double(thousandths) / 1000.0 != magnitude) return nullptr;
    std::uint64_t whole = thousandths / 1000, fraction = thousandths % 1000;
    // Five zeros or more end an integer whose scientific form ("1e+05") is the shorter.
    if (fraction == 0 && whole % 100000 == 0) return nullptr;
    if (std::signbit(value)) *at++ = '-';
    at = std::to_chars(at, at + kMaxNumberText, whole).ptr;
    if (fraction == 0) return at;
    *at++ = '.';
    *at++ = char('0' + fraction / 100);
    if ((fraction %= 100) != 0) {
        *at++ = char('0' + fraction / 10);
        if (fraction % 10 != 0) *at++ = char('0' + fraction % 10);
    }
    return at;
}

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
    if constexpr (std::is_same_v<T, double>) {
        if (char* end = WriteShortDecimal(at, value)) return end;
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
