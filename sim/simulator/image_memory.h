// The memories of a meter as a statistics image tells them, so that a meter read once into a
// file can be served again.
#pragma once

#include "fixtures/meter_memory.h"
#include "stats/stat_image.h"

namespace quorlex {

// Timer memory and flash as the image holds them; internal and parameter memory and the
// version text from the places where a read puts them; the model name as identification.
fixtures::MeterMemory MemoryFromImage(const StatImage& image);

}  // namespace quorlex
