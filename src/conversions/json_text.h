// JSON text for the program's exports and quorlex-cli: strings, numbers in their shortest
// round-trip form, arrays of numbers, as texts of their own or written by a JsonWriter that
// streams a long listing through one reused buffer.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace quorlex {

// The writers below put a value's text at a place with room for it and return its end. A
// number takes at most this much.
inline constexpr std::size_t kMaxNumberText = 32;

// The shortest text that reads back to the same value; null for a damaged (non-finite) one,
// which JSON has no number for.
char* WriteJsonNumber(char* at, double value);
char* WriteJsonNumber(char* at, float value);
char* WriteJsonInteger(char* at, std::int64_t value);
// A quoted JSON string of UTF-8 text; quotes, backslashes and control characters escaped:
// room for 6 × size + 2.
char* WriteJsonString(char* at, std::string_view utf8);
inline constexpr std::size_t JsonStringRoom(std::string_view utf8) { return 6 * utf8.size() + 2; }

template <typename T, std::size_t N>
constexpr std::size_t kJsonArrayRoom = N*(kMaxNumberText + 1) + 2;

template <typename T, std::size_t N>
char* WriteJsonArray(char* at, const std::array<T, N>& values) {
    *at++ = '[';
    for (std::size_t i = 0; i < N; ++i) {
        if (i > 0) *at++ = ',';
        if constexpr (std::is_same_v<T, bool>) {
            const std::string_view word = values[i] ? "true" : "false";
            at = std::copy(word.begin(), word.end(), at);
        } else if constexpr (std::is_floating_point_v<T>) {
            at = WriteJsonNumber(at, values[i]);
        } else {
            at = WriteJsonInteger(at, values[i]);
        }
    }
    *at++ = ']';
    return at;
}

// The same as texts of their own.
std::string JsonString(std::string_view utf8);
std::string JsonNumber(double value);
std::string JsonNumber(float value);
std::string JsonBool(bool value);
template <typename T, std::size_t N>
std::string JsonArray(const std::array<T, N>& values) {
    char text[kJsonArrayRoom<T, N>];
    return std::string(text, WriteJsonArray(text, values));
}

// Lines of JSON text built in one buffer that goes to the stream in large pieces: a listing
// of thousands of records makes no text per number or per record.
class JsonWriter {
public:
    explicit JsonWriter(std::ostream& out) : out_(out) {}
    ~JsonWriter() { Flush(); }
    JsonWriter(const JsonWriter&) = delete;
    JsonWriter& operator=(const JsonWriter&) = delete;

    void Text(std::string_view text);
    void Integer(std::int64_t value) {
        used_ = WriteJsonInteger(Room(kMaxNumberText), value) - Data();
    }
    void String(std::string_view utf8) {
        used_ = WriteJsonString(Room(JsonStringRoom(utf8)), utf8) - Data();
    }
    template <typename T, std::size_t N>
    void Array(const std::array<T, N>& values) {
        used_ = WriteJsonArray(Room(kJsonArrayRoom<T, N>), values) - Data();
    }
    // Ends the line; the buffer goes to the stream once it holds enough.
    void EndLine();
    void Flush();

private:
    char* Data() { return buffer_.data(); }
    // The place after the text so far, with at least `size` characters of room.
    char* Room(std::size_t size);

    std::ostream& out_;
    std::vector<char> buffer_;
    std::size_t used_ = 0;
};

}  // namespace quorlex
