// Pieces of JSON text for the program's exports: strings, numbers in their shortest
// round-trip form, arrays of numbers.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <type_traits>

namespace quorlex {

// A quoted JSON string of UTF-8 text; quotes, backslashes and control characters escaped.
std::string JsonString(std::string_view utf8);

// The shortest text that reads back to the same value; null for a damaged (non-finite) one,
// which JSON has no number for.
std::string JsonNumber(double value);
std::string JsonNumber(float value);
std::string JsonBool(bool value);

template <typename T, std::size_t N>
std::string JsonArray(const std::array<T, N>& values) {
    std::string out = "[";
    for (std::size_t i = 0; i < N; ++i) {
        if (i > 0) out += ',';
        if constexpr (std::is_same_v<T, bool>)
            out += JsonBool(values[i]);
        else if constexpr (std::is_floating_point_v<T>)
            out += JsonNumber(values[i]);
        else
            out += std::to_string(values[i]);
    }
    return out + ']';
}

}  // namespace quorlex
