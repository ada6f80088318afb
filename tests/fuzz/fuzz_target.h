// The entry point of every fuzz target: libFuzzer calls it with each input it makes, and the
// replay program of the ordinary builds with each kept input (replay_main.cpp).
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
