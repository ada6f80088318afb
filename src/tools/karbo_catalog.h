// What the adapter Karbo holds and how it is read: its directory of files (EEPROM bytes 0 to
// 2047), the header block of each file (Flash blocks 1 to 255), the list lines and details
// the window shows, the statistics file a file becomes, and the limits a file must keep
// before it is read.
//
//   directory entry n (8 bytes at n × 8; entry 0 is no file)
//     0     device type: 0 Vesko-Brena, 1 Vesko-Orla, 2 to 4 other meters, else no file
//     1-2   first Flash block of the file's data, big-endian
//     4     length of the data in units of 128 blocks (32768 bytes)
//
//   header block n (fields not listed are not used)
//     0-7   device number, ASCII          8-13  second, minute, hour, day, month, year (BCD)
//     16-17 hourly part, blocks           18-19 hourly records
//     20-21 daily part, blocks            22-23 daily records
//     24-25 record size, bytes            (all big-endian)
//
//   file data: 2048 bytes of timer memory, then the hourly part, then the daily part.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "stats/model.h"
#include "stats/stat_image.h"
#include "tools/karbo_link.h"

namespace quorlex {

inline constexpr int kKarboFiles = 256;  // directory entries and header blocks, 0 being no file
inline constexpr int kKarboEntrySize = 8;
inline constexpr int kKarboDirectoryBlocks = 8;
inline constexpr std::size_t kKarboDirectorySize = kKarboDirectoryBlocks * kKarboBlockSize;
inline constexpr std::size_t kKarboHeadersSize = kKarboFiles * kKarboBlockSize;
inline constexpr int kKarboBlocksPerUnit = 128;
// The file buffer holds 16 units: the timer region and a whole flash region.
inline constexpr int kKarboMaxUnits = 16;
inline constexpr int kKarboTimerBlocks = static_cast<int>(kTimerSize / kKarboBlockSize);

struct KarboEntry {
    std::uint8_t typeCode = 0xFF;
    std::uint16_t firstBlock = 0;
    std::uint8_t lengthUnits = 0;

    // The meter model of a listed file; nothing for other meters and empty entries.
    std::optional<Model> model() const;
    int blocks() const { return lengthUnits * kKarboBlocksPerUnit; }
};

struct KarboHeader {
    std::uint8_t deviceNumber[8] = {};
    std::uint8_t second = 0, minute = 0, hour = 0, day = 0, month = 0, year = 0;  // BCD
    std::uint16_t hourlyBlocks = 0;
    std::uint16_t hourlyRecords = 0;
    std::uint16_t dailyBlocks = 0;
    std::uint16_t dailyRecords = 0;
    std::uint16_t recordSize = 0;
};

// The directory and the header blocks as a refresh read them.
struct KarboCatalog {
    std::vector<std::uint8_t> directory = std::vector<std::uint8_t>(kKarboDirectorySize, 0xFF);
    std::vector<std::uint8_t> headers = std::vector<std::uint8_t>(kKarboHeadersSize, 0);

    // n from 0 to 255.
    KarboEntry Entry(int n) const;
    KarboHeader Header(int n) const;
};

// A line of the file list: "[007] Vesko-Brena №1234567".
struct KarboListLine {
    int fileNumber;
    Model model;
    std::string text;
};

// Files 1 to 255 of a meter model, in ascending order.
std::vector<KarboListLine> KarboList(const KarboCatalog& catalog);

// "Vesko-Brena " or "Vesko-Orla ", as the list and the details name a type.
std::string KarboTypeName(Model model);

// Bytes 0 to 6 of the device number, bytes below 32 made blanks, blanks around removed.
std::string KarboDeviceNumber(const KarboHeader& header);

// The details of a file, as the window's five fields show them.
struct KarboDetails {
    std::string device;  // "Vesko-Brena №1234567"
    std::string date;    // "25.12.08 14:30", the BCD bytes as they stand
    std::string hourly;  // hourly records
    std::string daily;   // daily records
    std::string size;    // record size × all records, bytes
};
KarboDetails DetailsOf(const KarboCatalog& catalog, int fileNumber);

// "1234567_25_12_08@14_30_00.Brena": device number, then day, month, year, hour, minute and
// second of the header. A "/" or "\" of the device number becomes "_": the name stays one
// file of the folder it is written to.
std::string KarboFileName(const KarboHeader& header, Model model);

// Why file n cannot be read as its entry and header describe it, or nothing when it can: a
// type that is no meter model, a length of 0 or above 16 units, an hourly or daily part
// longer than the model's area, or parts longer than the data the entry holds.
std::optional<std::string> KarboFileFault(const KarboCatalog& catalog, int fileNumber);

// The statistics image of a file's data (fileData: the entry's blocks as read), for a file
// that KarboFileFault passed: the timer region, the hourly part from the start of the flash
// region, the daily part at the model's daily area; the rest zeros.
StatImage KarboImage(const std::vector<std::uint8_t>& fileData, const KarboHeader& header,
                     Model model);

}  // namespace quorlex
