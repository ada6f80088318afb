// The memories of a simulated adapter Karbo: its directory in EEPROM and its files in Flash,
// built from statistics images as the adapter would have collected them from meters.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "fixtures/meter_config.h"
#include "stats/stat_image.h"

namespace quorlex {

using AdapterBlock = std::array<std::uint8_t, 256>;

struct AdapterMemory {
    std::vector<std::uint8_t> eeprom = std::vector<std::uint8_t>(2048, 0xFF);
    std::map<std::uint16_t, AdapterBlock> flash;  // blocks never written read FF

    // 256 bytes of EEPROM from the byte address; beyond its end FF.
    AdapterBlock EepromBlock(std::uint16_t address) const;
    AdapterBlock FlashBlock(std::uint16_t block) const;
};

// A file as the adapter keeps it: a directory entry, a header block and the data.
struct AdapterFile {
    int number = 1;             // 1 to 255
    std::uint8_t typeCode = 0;  // 0 Vesko-Brena, 1 Vesko-Orla, 2 to 4 other meters
    std::string deviceNumber;   // the eight header bytes as they stand; shorter: blanks after
    fixtures::Clock clock;      // of the header, stored as BCD
    StatImage image;            // the meter's memories the data is taken from
    // The parts' lengths in blocks; by default the model's whole areas.
    std::optional<int> hourlyBlocks;
    std::optional<int> dailyBlocks;
    // What the entry says; by default the units the data needs and the next free block.
    std::optional<std::uint8_t> lengthUnits;
    std::optional<std::uint16_t> firstBlock;
};

// The adapter holding the files: entries, headers (record counts are the parts' written
// slots, the record size the model's), and data of the timer region, the hourly part and the
// daily part, padded with FF to whole units. Data goes from Flash block 256 on.
AdapterMemory BuildAdapter(const std::vector<AdapterFile>& files);

// What --adapter holds: Vesko-Brena and Vesko-Orla files between gaps and files of other
// meters, device numbers padded with blanks and with control bytes, a file with an empty
// daily part, and one whose entry gives it no length.
std::vector<AdapterFile> DefaultAdapterFiles();

}  // namespace quorlex
