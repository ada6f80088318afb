/*
 * Lays out the memory of a simulated adapter. For each file it writes an eight-byte EEPROM
 * directory entry at the file number times eight, a header block in Flash at the file's own
 * number, and its data in Flash from block 256 upward. A file's data is its image's timer region
 * followed by the hourly and daily parts copied from the image's Flash, padded with FF to whole
 * units of 128 blocks. DefaultAdapterFiles builds a fixed set of files from generated meter
 * images.
 */
#include "simulator/adapter_memory.h"

#include <algorithm>
#include <tuple>

#include "conversions/conversions.h"
#include "fixtures/fixture_builder.h"

namespace quorlex {

namespace {

// A unit is 128 blocks of 256 bytes, 32768 bytes. Header blocks sit at Flash blocks 1 to 255, so
// data from 256 on overlaps them only when a file gives its own first block.
constexpr std::size_t kBlock = 256;
constexpr int kBlocksPerUnit = 128;
constexpr std::uint16_t kFirstDataBlock = 256;

// Big-endian: 0x1234 stores 0x12 then 0x34; only the low 16 bits of value are kept.
void PutU16(std::uint8_t* at, int value) {
    at[0] = static_cast<std::uint8_t>(value >> 8);
    at[1] = static_cast<std::uint8_t>(value);
}

// Only type 1 is laid out as Vesko-Orla; every other code, the other meters' 2 to 4 included, uses
// the Vesko-Brena layout.
Model ModelOfType(std::uint8_t typeCode) { return typeCode == 1 ? Model::Orla : Model::Brena; }

std::size_t AreaOffset(Model model, Area area) {
    const ModelLayout& layout = LayoutOf(model);
    return layout.offset(layout.area(area).first);
}

int AreaBlocks(Model model, Area area) {
    const ModelLayout& layout = LayoutOf(model);
    // Whole blocks of an area: its record count times the record size, divided by 256 and rounded
    // down.
    return static_cast<int>(layout.area(area).count * layout.recordSize / kBlock);
}

// Slots of the part that the meter wrote: neither read as zeros nor erased.
int WrittenRecords(const StatImage& image, Model model, std::size_t offset, int blocks) {
    const std::size_t size = LayoutOf(model).recordSize;
    int records = 0;
    // Steps record by record through blocks * 256 bytes from offset; a slot counts unless all its
    // bytes are zero or its first four are FF. With 32-byte records, for example, 8 blocks give 64
    // slots.
    for (std::size_t at = offset; at + size <= offset + blocks * kBlock; at += size) {
        const auto record = image.flash.begin() + static_cast<std::ptrdiff_t>(at);
        const bool zeros = std::all_of(record, record + size, [](auto b) { return b == 0; });
        const bool erased = std::all_of(record, record + 4, [](auto b) { return b == 0xFF; });
        if (!zeros && !erased) ++records;
    }
    return records;
}

// Header layout: bytes 0 to 7 hold the device number. Bytes 8 to 13 hold second, minute, hour,
// day, month and two-digit year in BCD. From 16 come big-endian pairs for hourly blocks, hourly
// written records, daily blocks and daily written records, and at 24 the record size; all else is
// zero.
AdapterBlock Header(const AdapterFile& file, Model model, int hourly, int daily) {
    AdapterBlock header;
    header.fill(0);
    std::string number = file.deviceNumber;
    number.resize(8, ' ');
    std::copy_n(number.begin(), 8, header.begin());
    const fixtures::Clock& c = file.clock;
    const int fields[] = {c.second, c.minute, c.hour, c.day, c.month, c.year % 100};
    for (int i = 0; i < 6; ++i) header[8 + i] = ByteToBcd(static_cast<unsigned>(fields[i]));
    PutU16(&header[16], hourly);
    // The hourly part is counted from Flash offset 0, the same place part(0, hourly) copies it
    // from.
    PutU16(&header[18], WrittenRecords(file.image, model, 0, hourly));
    PutU16(&header[20], daily);
    PutU16(&header[22], WrittenRecords(file.image, model, AreaOffset(model, Area::Daily), daily));
    PutU16(&header[24], LayoutOf(model).recordSize);
    return header;
}

}  // namespace

AdapterBlock AdapterMemory::EepromBlock(std::uint16_t address) const {
    AdapterBlock block;
    block.fill(0xFF);
    // Index arithmetic runs in size_t, so address 2000 gives 48 EEPROM bytes followed by 208 bytes
    // of FF.
    for (std::size_t i = 0; i < kBlock && address + i < eeprom.size(); ++i)
        block[i] = eeprom[address + i];
    return block;
}

AdapterBlock AdapterMemory::FlashBlock(std::uint16_t block) const {
    if (const auto found = flash.find(block); found != flash.end()) return found->second;
    AdapterBlock erased;
    erased.fill(0xFF);
    return erased;
}

AdapterMemory BuildAdapter(const std::vector<AdapterFile>& files) {
    AdapterMemory memory;
    std::uint16_t nextBlock = kFirstDataBlock;
    for (const AdapterFile& file : files) {
        const Model model = ModelOfType(file.typeCode);
        const int hourly = file.hourlyBlocks.value_or(AreaBlocks(model, Area::Hourly));
        const int daily = file.dailyBlocks.value_or(AreaBlocks(model, Area::Daily));
        // The header goes in Flash at the file number itself, so file 7 is at block 7.
        memory.flash[static_cast<std::uint16_t>(file.number)] = Header(file, model, hourly, daily);

        std::vector<std::uint8_t> data(file.image.timer);
        const auto part = [&](std::size_t offset, int blocks) {
            const auto from = file.image.flash.begin() + static_cast<std::ptrdiff_t>(offset);
            data.insert(data.end(), from, from + blocks * static_cast<std::ptrdiff_t>(kBlock));
        };
        part(0, hourly);
        part(AreaOffset(model, Area::Daily), daily);
        // Units round up: 300 data blocks give (300 + 127) / 128 = 3 units, 384 blocks, so 84
        // blocks of FF padding.
        const int dataBlocks = static_cast<int>(data.size() / kBlock);
        const std::uint8_t units = file.lengthUnits.value_or(
            static_cast<std::uint8_t>((dataBlocks + kBlocksPerUnit - 1) / kBlocksPerUnit));
        const std::uint16_t first = file.firstBlock.value_or(nextBlock);
        // Sizing to the units rather than to the data means a given lengthUnits can also cut data
        // short.
        data.resize(std::size_t(units) * kBlocksPerUnit * kBlock, 0xFF);
        for (std::size_t b = 0; b * kBlock < data.size(); ++b) {
            AdapterBlock& block = memory.flash[static_cast<std::uint16_t>(first + b)];
            std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(b * kBlock), kBlock,
                        block.begin());
        }
        // Only files placed automatically move the cursor; after 3 units from block 256 the next
        // file begins at block 640.
        if (!file.firstBlock)
            nextBlock = static_cast<std::uint16_t>(first + units * kBlocksPerUnit);

        // Entry: type code, first block big-endian, a zero and the unit count, while bytes 5 to 7
        // stay FF. File 255 ends exactly at byte 2048, the EEPROM's end.
        std::uint8_t* entry = memory.eeprom.data() + file.number * 8;
        entry[0] = file.typeCode;
        PutU16(entry + 1, first);
        entry[3] = 0;
        entry[4] = units;
    }
    return memory;
}

namespace {

// A default meter of the model with the given serial and clock, run for 10 days and read back as
// an image.
StatImage Generated(Model model, std::uint32_t serial, const fixtures::Clock& clock) {
    fixtures::MeterConfig config =
        model == Model::Orla ? fixtures::DefaultOrla() : fixtures::DefaultBrena();
    config.serial = serial;
    config.clock = clock;
    fixtures::SetRunningDays(config, 10);
    return fixtures::ImageAsRead(fixtures::BuildMeter(config));
}

}  // namespace

// Numbers 1, 2, 4, 5, 7, 9 and 12 leave 3, 6, 8, 10 and 11 without entries, so their EEPROM bytes
// stay FF.
std::vector<AdapterFile> DefaultAdapterFiles() {
    const fixtures::Clock orlaClock{2008, 12, 26, 9, 15, 30};
    const fixtures::Clock brenaClock{2008, 12, 25, 14, 30, 0};
    const fixtures::Clock laterClock{2009, 1, 12, 8, 0, 5};
    const StatImage orla = Generated(Model::Orla, 765432, orlaClock);
    const StatImage brena = Generated(Model::Brena, 1234567, brenaClock);
    const StatImage later = Generated(Model::Brena, 12345, laterClock);

    std::vector<AdapterFile> files;
    const auto add = [&files](int number, std::uint8_t type, std::string device,
                              const fixtures::Clock& clock, const StatImage& image) -> auto& {
        AdapterFile& file = files.emplace_back();
        file.number = number;
        file.typeCode = type;
        file.deviceNumber = std::move(device);
        file.clock = clock;
        file.image = image;
        return file;
    };
    // The Orla file has no daily part, so its header gives 0 daily blocks and 0 daily records.
    add(1, 1, std::string("765432\x01\0", 8), orlaClock, orla).dailyBlocks = 0;
    // Files of other meter models: a few blocks of whatever they hold.
    for (const auto& [number, type, device] :
         {std::tuple{2, 3, "5550001"}, std::tuple{4, 2, "5550002"}, std::tuple{5, 4, "5550003"}}) {
        AdapterFile& other = add(number, std::uint8_t(type), device, brenaClock, brena);
        // Eight hourly blocks of the Vesko-Brena image stand in as the other meters' data.
        other.hourlyBlocks = 8;
        other.dailyBlocks = 0;
    }
    add(7, 0, "1234567 ", brenaClock, brena);
    add(9, 0, std::string("12345\x00\x00\x1f", 8), laterClock, later);
    // With 0 units the data is resized to nothing, so no Flash block is written for this file and
    // automatic placement does not move on.
    add(12, 0, "1234567", laterClock, later).lengthUnits = 0;
    return files;
}

}  // namespace quorlex
