// Small statistics images for tests: records with BCD stamps and sealed checksums, numbers
// written big-endian where the meter keeps them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "stats/stat_image.h"
#include "temp_dir.h"
#include "test_files.h"

namespace quorlex::testing {

struct Stamp {
    int hour, day, month, year;  // decimal; written as BCD bytes
};

inline StatImage EmptyImage(Model model) {
    StatImage image;
    image.model = model;
    return image;
}

std::uint8_t* RecordAt(StatImage& image, int slot);
void WriteStamp(std::uint8_t* at, Stamp stamp);
// Record stamp at bytes 0..3 and the model's sort stamp.
void WriteStamps(StatImage& image, int slot, Stamp record, Stamp sort);
// Sets a byte that no field covers so that the record's checksum rule holds.
void Seal(StatImage& image, int slot);
// A valid record with equal record and sort stamps and no values.
void PutRecord(StatImage& image, int slot, Stamp stamp);


}  // namespace quorlex::testing
