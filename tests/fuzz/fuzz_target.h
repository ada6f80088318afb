// The entry point of every fuzz target: libFuzzer calls it with each input it makes, and the
// replay program of the ordinary builds with each kept input (replay_main.cpp).
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace quorlex::fuzz {

// A property of the system that an input broke: the program traps, so that libFuzzer keeps
// the input and its replay fails.
inline void Require(bool condition) {
    if (!condition) __builtin_trap();
}

}  // namespace quorlex::fuzz
