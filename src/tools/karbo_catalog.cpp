/*
 * Decodes the Karbo adapter's directory and header blocks, builds the list lines, details and file
 * names the window uses, checks a file against its model's area sizes, and lays the file's data
 * out as a statistics image. KarboCatalog::Entry and Header cut fixed-size records out of the two
 * raw buffers, and the other functions read the catalog only through them. KarboFileFault is the
 * gate for reading: KarboImage copies as many bytes as the header's block counts say, relying on
 * the limits KarboFileFault checked.
 */
#include "tools/karbo_catalog.h"

#include <algorithm>
#include <cstdio>

#include "stats/cp1251.h"

namespace quorlex {

namespace {

// Big-endian: bytes 0x01 0x2C give 0x012C = 300.
std::uint16_t U16(const std::uint8_t* bytes) {
    return static_cast<std::uint16_t>(bytes[0] << 8 | bytes[1]);
}

// Record count times record size, in whole 256-byte blocks, a partial last block dropped: 1000
// records of 60 bytes are 60000 bytes, 234 blocks, the last 96 bytes not counted.
int AreaBlocks(Model model, Area area) {
    const ModelLayout& layout = LayoutOf(model);
    return static_cast<int>(layout.area(area).count * layout.recordSize / kKarboBlockSize);
}

std::string Refused(int fileNumber, const std::string& reason) {
    return "Файл #" + std::to_string(fileNumber) + " адаптера Karbo отклонен: " + reason;
}

}  // namespace

// Codes 2 to 4 and any other value give nothing, so only these two models are listed or read.
std::optional<Model> KarboEntry::model() const {
    if (typeCode == 0) return Model::Brena;
    if (typeCode == 1) return Model::Orla;
    return std::nullopt;
}

KarboEntry KarboCatalog::Entry(int n) const {
    // Entry n starts at n × 8 in the directory; byte 3 of the entry is not read.
    const std::uint8_t* entry = directory.data() + n * kKarboEntrySize;
    return {entry[0], U16(entry + 1), entry[4]};
}

KarboHeader KarboCatalog::Header(int n) const {
    // Header n is Flash block n, at n × 256 in the headers buffer; bytes 14, 15 and 26 onwards are
    // not read.
    const std::uint8_t* block = headers.data() + n * kKarboBlockSize;
    KarboHeader header;
    std::copy_n(block, 8, header.deviceNumber);
    header.second = block[8];
    header.minute = block[9];
    header.hour = block[10];
    header.day = block[11];
    header.month = block[12];
    header.year = block[13];
    header.hourlyBlocks = U16(block + 16);
    header.hourlyRecords = U16(block + 18);
    header.dailyBlocks = U16(block + 20);
    header.dailyRecords = U16(block + 22);
    header.recordSize = U16(block + 24);
    return header;
}

std::string KarboTypeName(Model model) { return std::string(ModelName(model)) + " "; }

std::vector<KarboListLine> KarboList(const KarboCatalog& catalog) {
    std::vector<KarboListLine> lines;
    // Starts at 1 because entry 0 is no file; entries of other meters are left out.
    for (int n = 1; n < kKarboFiles; ++n) {
        const auto model = catalog.Entry(n).model();
        if (!model) continue;
        std::string number;
        for (const std::uint8_t byte : catalog.Header(n).deviceNumber)
            if (byte > 32) number += static_cast<char>(byte);
        char index[8];
        // "%.3d" pads to three digits: 7 gives "[007] ", six characters and the NUL within the
        // eight bytes.
        std::snprintf(index, sizeof index, "[%.3d] ", n);
        lines.push_back({n, *model, index + KarboTypeName(*model) + "№" + Cp1251ToUtf8(number)});
    }
    return lines;
}

std::string KarboDeviceNumber(const KarboHeader& header) {
    std::string number;
    // Only bytes 0 to 6; byte 7 is ignored. Bytes below 32 become blanks, others are kept as they
    // are.
    for (int i = 0; i < 7; ++i) {
        const std::uint8_t byte = header.deviceNumber[i];
        number += byte < 32 ? ' ' : static_cast<char>(byte);
    }
    const auto first = number.find_first_not_of(' ');
    // A number of blanks only gives an empty string.
    if (first == std::string::npos) return {};
    // Blanks are cut at both ends only; blanks inside stay.
    return Cp1251ToUtf8(number.substr(first, number.find_last_not_of(' ') - first + 1));
}

KarboDetails DetailsOf(const KarboCatalog& catalog, int fileNumber) {
    const KarboHeader header = catalog.Header(fileNumber);
    KarboDetails details;
    // For a type that is no meter model the device field stays empty, while the other fields are
    // still filled from the header.
    if (const auto model = catalog.Entry(fileNumber).model())
        details.device = KarboTypeName(*model) + "№" + KarboDeviceNumber(header);
    char date[32];
    // "%.2X" prints each BCD byte as hex, so 0x25 shows as "25"; a byte that is not valid BCD
    // shows its hex letters.
    std::snprintf(date, sizeof date, "%.2X.%.2X.%.2X %.2X:%.2X", header.day, header.month,
                  header.year, header.hour, header.minute);
    details.date = date;
    details.hourly = std::to_string(header.hourlyRecords);
    details.daily = std::to_string(header.dailyRecords);
    // In 64 bits: record size and both counts are 16-bit values, and their product can exceed 32
    // bits.
    details.size = std::to_string(std::uint64_t(header.recordSize) *
                                  (std::uint64_t(header.hourlyRecords) + header.dailyRecords));
    return details;
}

std::string KarboFileName(const KarboHeader& header, Model model) {
    std::string device = KarboDeviceNumber(header);
    std::replace(device.begin(), device.end(), '/', '_');
    std::replace(device.begin(), device.end(), '\\', '_');
    char stamp[32];
    // The same hex printing of the BCD bytes as in DetailsOf, with the second added.
    std::snprintf(stamp, sizeof stamp, "_%.2X_%.2X_%.2X@%.2X_%.2X_%.2X", header.day, header.month,
                  header.year, header.hour, header.minute, header.second);
    return device + stamp + std::string(ModelExtension(model));
}

std::optional<std::string> KarboFileFault(const KarboCatalog& catalog, int fileNumber) {
    if (fileNumber < 1 || fileNumber >= kKarboFiles)
        return Refused(fileNumber, "номер файла вне 1..255");
    const KarboEntry entry = catalog.Entry(fileNumber);
    const auto model = entry.model();
    if (!model) return Refused(fileNumber, "это не файл Vesko-Brena или Vesko-Orla");
    // 16 units are 16 × 128 = 2048 blocks, 524288 bytes.
    if (entry.lengthUnits == 0 || entry.lengthUnits > kKarboMaxUnits)
        return Refused(fileNumber, "длина в каталоге " + std::to_string(entry.lengthUnits) +
                                       " (допустимо от 1 до 16 частей по 32768 байт)");
    const KarboHeader header = catalog.Header(fileNumber);
    const std::string name(ModelName(*model));
    const int hourlyArea = AreaBlocks(*model, Area::Hourly);
    if (header.hourlyBlocks > hourlyArea)
        return Refused(fileNumber, "часовая часть " + std::to_string(header.hourlyBlocks) +
                                       " блоков длиннее часового архива " + name + " (" +
                                       std::to_string(hourlyArea) + " блоков)");
    const int dailyArea = AreaBlocks(*model, Area::Daily);
    if (header.dailyBlocks > dailyArea)
        return Refused(fileNumber, "суточная часть " + std::to_string(header.dailyBlocks) +
                                       " блоков длиннее суточного архива " + name + " (" +
                                       std::to_string(dailyArea) + " блоков)");
    // The timer region comes before both parts in the file data, so it counts too: an entry of 3
    // units holds 384 blocks, and timer, hourly and daily blocks together must fit in them.
    const int described = kKarboTimerBlocks + header.hourlyBlocks + header.dailyBlocks;
    if (described > entry.blocks())
        return Refused(fileNumber, "заголовок описывает " + std::to_string(described) +
                                       " блоков, в каталоге их " + std::to_string(entry.blocks()));
    return std::nullopt;
}

StatImage KarboImage(const std::vector<std::uint8_t>& fileData, const KarboHeader& header,
                     Model model) {
    StatImage image;
    image.model = model;
    const auto* data = fileData.data();
    // fileData starts with the timer region, then the hourly part, then the daily part, back to
    // back.
    std::copy_n(data, kTimerSize, image.timer.begin());
    data += kTimerSize;
    // The hourly part goes to the start of the flash region, whatever the model.
    const std::size_t hourly = header.hourlyBlocks * kKarboBlockSize;
    std::copy_n(data, hourly, image.flash.begin());
    data += hourly;
    const ModelLayout& layout = LayoutOf(model);
    // The daily part goes to the model's daily area, not straight after the hourly part; flash
    // bytes between the two are not written here.
    const std::size_t dailyAt = layout.offset(layout.area(Area::Daily).first);
    std::copy_n(data, header.dailyBlocks * kKarboBlockSize, image.flash.begin() + dailyAt);
    return image;
}

}  // namespace quorlex
