// The adapter's request frames, directory entries and header blocks: the list, the details,
// the file names, the limits a file must keep and the image it becomes.
#include "tools/karbo_catalog.h"

#include <gtest/gtest.h>

#include <numeric>

#include "case_names.h"
#include "role_line.h"
#include "simulator/adapter_memory.h"

namespace quorlex::test {
namespace {

using quorlex::testing::RowName;

// The catalog a refresh reads from an adapter: its EEPROM directory and Flash blocks 0 to 255.
KarboCatalog CatalogOf(const AdapterMemory& memory) {
    KarboCatalog catalog;
    // Only the directory's bytes are taken from the EEPROM; whatever follows them in the adapter's
    // EEPROM stays out of the catalog.
    std::copy_n(memory.eeprom.begin(), kKarboDirectorySize, catalog.directory.begin());
    for (int n = 0; n < kKarboFiles; ++n) {
        const AdapterBlock block = memory.FlashBlock(static_cast<std::uint16_t>(n));
        // Block n lands at byte n * kKarboBlockSize of the headers, so each header block sits at a
        // fixed place found from its number alone.
        std::copy(block.begin(), block.end(), catalog.headers.begin() + n * kKarboBlockSize);
    }
    return catalog;
}

// A file of a pattern image with the header's clock at 25.12.08 14:30:00.
AdapterFile File(int number, std::uint8_t type, const std::string& device, int seed = 1) {
    AdapterFile file;
    file.number = number;
    file.typeCode = type;
    file.deviceNumber = device;
    // This clock is what the tests below expect as "25.12.08 14:30" in the details and as
    // "_25_12_08@14_30_00" in file names.
    file.clock = {2008, 12, 25, 14, 30, 0};
    // Type code 1 gets a Vesko-Orla pattern and every other code a Vesko-Brena one, so even the
    // codes the list must skip still carry an image of one of the two layouts.
    file.image = Pattern(type == 1 ? Model::Orla : Model::Brena, seed);
    return file;
}

// One request frame: the memory and the 16-bit argument given to MakeKarboRequest, and the six
// bytes it must give back.
struct RequestCase {
    const char* name;
    KarboMemory memory;
    std::uint16_t argument;
    KarboRequest bytes;
};

class KarboRequestTest : public ::testing::TestWithParam<RequestCase> {};

TEST_P(KarboRequestTest, SixBytesThatAddUpToFF) {
    const RequestCase& c = GetParam();
    // Every expected frame is 0xAA 0xFF, then 0x45 for EEPROM or 0x46 for Flash, then the
    // argument's high and low bytes, then a closing byte.
    const KarboRequest request = MakeKarboRequest(c.memory, c.argument);
    EXPECT_EQ(request, c.bytes);
    // The closing byte makes all six bytes sum to 0xFF modulo 256: in the first case 0xAA + 0xFF +
    // 0x45 + 0x11 = 511, and 511 mod 256 = 255; the 0xFFFF case sums to 1023, again 255.
    EXPECT_EQ(std::accumulate(request.begin(), request.end(), 0) % 256, 0xFF);
}

// Argument 0x0700 is the eighth EEPROM block of 256 bytes, the last one a list read asks for;
// 0x0102 is Flash block 258, and 0xFFFF is the highest block the argument can name.
INSTANTIATE_TEST_SUITE_P(
    Karbo, KarboRequestTest,
    ::testing::Values(
        RequestCase{
            "EepromFirstBlock", KarboMemory::Eeprom, 0x0000, {0xAA, 0xFF, 0x45, 0, 0, 0x11}},
        RequestCase{"EepromLastDirectoryBlock",
                    KarboMemory::Eeprom,
                    0x0700,
                    {0xAA, 0xFF, 0x45, 0x07, 0x00, 0x0A}},
        RequestCase{
            "FlashBlock258", KarboMemory::Flash, 0x0102, {0xAA, 0xFF, 0x46, 0x01, 0x02, 0x0D}},
        RequestCase{
            "FlashLastBlock", KarboMemory::Flash, 0xFFFF, {0xAA, 0xFF, 0x46, 0xFF, 0xFF, 0x12}}),
    RowName);

// Files with type codes 0 to 5 and 0x80; only codes 0 and 1 give list lines, and the lines keep
// directory order.
TEST(KarboList, OnlyMeterFilesWithTheirNumbersAndDeviceNumbers) {
    std::vector<AdapterFile> files = {File(1, 1, std::string("765432\x01\0", 8)),
                                      File(2, 3, "5550001"),
                                      File(4, 2, "5550002"),
                                      File(5, 4, "5550003"),
                                      File(6, 5, "5550004"),
                                      File(7, 0, "1234567 "),
                                      File(8, 0x80, "5550005"),
                                      File(9, 0,
                                           std::string(" 12\x1f"
                                                       "345\x02",
                                                       8)),
                                      File(255, 0,
                                           "\x7f"
                                           "00042")};
    // One block for each part keeps every file within its limits; the list itself reads only
    // directory entries and headers.
    for (AdapterFile& file : files) file.hourlyBlocks = file.dailyBlocks = 1;
    const std::vector<KarboListLine> list = KarboList(CatalogOf(BuildAdapter(files)));

    std::vector<std::string> texts;
    std::vector<int> numbers;
    for (const KarboListLine& line : list) {
        texts.push_back(line.text);
        numbers.push_back(line.fileNumber);
    }
    // Trailing control bytes and blanks are dropped, the leading blank and the 0x1F inside file
    // 9's number do not show, the 0x7F byte of file 255 stays as it is, and the number in brackets
    // is padded to three digits.
    EXPECT_EQ(texts,
              (std::vector<std::string>{"[001] Vesko-Orla №765432", "[007] Vesko-Brena №1234567",
                                        "[009] Vesko-Brena №12345",
                                        "[255] Vesko-Brena №\x7f"
                                        "00042"}));
    // fileNumber is the directory number itself, up to 255, not the line's place in the list.
    EXPECT_EQ(numbers, (std::vector<int>{1, 7, 9, 255}));
    // The model follows the type code: 1 gives Vesko-Orla, 0 gives Vesko-Brena.
    EXPECT_EQ(list[0].model, Model::Orla);
    EXPECT_EQ(list[1].model, Model::Brena);
}

TEST(KarboList, EntryZeroIsNoFile) {
    KarboCatalog catalog;
    // Entry 0 set to a code that counts as Vesko-Brena elsewhere still yields no line, so number 0
    // never names a file.
    catalog.directory[0] = 0;  // type Vesko-Brena in entry 0
    EXPECT_TRUE(KarboList(catalog).empty());
}

TEST(KarboDetails, FieldsOfTheHeader) {
    AdapterFile file = File(3, 0,
                            std::string("\x01"
                                        "12 45\x1f"
                                        "89",
                                        8));
    file.hourlyBlocks = 6;  // 1536 bytes: four whole Vesko-Brena records
    file.dailyBlocks = 3;   // 768 bytes: two
    // DetailsOf takes the catalog and a file number and turns that file's header fields into
    // display strings.
    const KarboDetails details = DetailsOf(CatalogOf(BuildAdapter({file})), 3);
    // Bytes 0 to 6: control bytes made blanks, blanks around removed, the eighth byte unused.
    EXPECT_EQ(details.device, "Vesko-Brena №12 45");
    EXPECT_EQ(details.date, "25.12.08 14:30");
    // Record counts are whole records of 384 bytes: 1536 / 384 = 4 hourly and 768 / 384 = 2 daily.
    EXPECT_EQ(details.hourly, "4");
    EXPECT_EQ(details.daily, "2");
    // The size is the two parts' bytes, 6 * 256 + 3 * 256 = 2304, not the length of the unit the
    // file occupies.
    EXPECT_EQ(details.size, "2304");
}

struct NameCase {
    const char* name;
    std::string device;
    std::uint8_t type;
    std::string fileName;
};

class KarboFileNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(KarboFileNameTest, DeviceNumberAndHeaderTime) {
    const NameCase& c = GetParam();
    AdapterFile file = File(7, c.type, c.device);
    file.hourlyBlocks = file.dailyBlocks = 1;
    const KarboCatalog catalog = CatalogOf(BuildAdapter({file}));
    // KarboFileName needs the header block and the model from the directory entry; the name is the
    // device number, the header clock as _dd_mm_yy@hh_mm_ss and the model as the extension.
    EXPECT_EQ(KarboFileName(catalog.Header(7), *catalog.Entry(7).model()), c.fileName);
}

// At most the first seven bytes are used, blanks and control bytes are trimmed at both ends, '/'
// and '\\' become '_' while dots stay, and an empty number leaves the name starting with '_'.
INSTANTIATE_TEST_SUITE_P(
    Karbo, KarboFileNameTest,
    ::testing::Values(
        NameCase{"PaddedWithBlanks", "1234567 ", 0, "1234567_25_12_08@14_30_00.Brena"},
        NameCase{"PaddedWithControlBytes", std::string("765432\x01\0", 8), 1,
                 "765432_25_12_08@14_30_00.Orla"},
        NameCase{"BlanksInFront", std::string("  42\x1f\x1f\x1f\x1f", 8), 0,
                 "42_25_12_08@14_30_00.Brena"},
        NameCase{"EighthByteNotUsed", "12345678", 0, "1234567_25_12_08@14_30_00.Brena"},
        NameCase{"SlashesBecomeUnderscores", "../a\\b", 0, ".._a_b_25_12_08@14_30_00.Brena"},
        NameCase{"EmptyDeviceNumber", "", 1, "_25_12_08@14_30_00.Orla"}),
    RowName);

struct LimitCase {
    const char* name;
    std::uint8_t type;
    // The file's length in the directory, in units of 128 blocks of 256 bytes, that is 32768
    // bytes.
    std::uint8_t units;
    int hourlyBlocks;
    int dailyBlocks;
    const char* fault;  // nullptr: the file may be read
};

class KarboLimitTest : public ::testing::TestWithParam<LimitCase> {};

TEST_P(KarboLimitTest, FilesOutsideTheLimitsAreRefused) {
    const LimitCase& c = GetParam();
    AdapterFile file = File(7, c.type, "1234567");
    file.lengthUnits = c.units;
    file.hourlyBlocks = c.hourlyBlocks;
    file.dailyBlocks = c.dailyBlocks;
    // KarboFileFault gives no value when the file may be read, otherwise one message starting with
    // the file number.
    const auto fault = KarboFileFault(CatalogOf(BuildAdapter({file})), 7);
    if (!c.fault) {
        EXPECT_FALSE(fault) << *fault;
        return;
    }
    ASSERT_TRUE(fault);
    EXPECT_EQ(*fault, std::string("Файл #7 адаптера Karbo отклонен: ") + c.fault);
}

// The 129 in the last message counts 8 blocks beyond the two parts, 100 + 21 = 121, and so exceeds
// one unit's 128; WholeBrena needs 1296 + 552 + 8 = 1856 blocks, within 15 * 128 = 1920.
INSTANTIATE_TEST_SUITE_P(
    Karbo, KarboLimitTest,
    ::testing::Values(
        LimitCase{"WholeBrena", 0, 15, 1296, 552, nullptr},
        LimitCase{"WholeOrlaInSixteenUnits", 1, 16, 1536, 384, nullptr},
        LimitCase{"EmptyParts", 0, 1, 0, 0, nullptr},
        LimitCase{"LengthZero", 0, 0, 0, 0,
                  "длина в каталоге 0 (допустимо от 1 до 16 частей по 32768 байт)"},
        LimitCase{"LengthAboveSixteen", 1, 17, 1536, 384,
                  "длина в каталоге 17 (допустимо от 1 до 16 частей по 32768 байт)"},
        LimitCase{"HourlyPartLongerThanTheBrenaArea", 0, 16, 1297, 0,
                  "часовая часть 1297 блоков длиннее часового архива Vesko-Brena (1296 блоков)"},
        LimitCase{"DailyPartLongerThanTheOrlaArea", 1, 16, 0, 385,
                  "суточная часть 385 блоков длиннее суточного архива Vesko-Orla (384 блоков)"},
        LimitCase{"PartsLongerThanTheData", 0, 1, 100, 21,
                  "заголовок описывает 129 блоков, в каталоге их 128"},
        LimitCase{"OtherMeterModel", 3, 1, 0, 0, "это не файл Vesko-Brena или Vesko-Orla"}),
    RowName);

TEST(KarboLimits, FileNumbersOutsideTheDirectory) {
    const KarboCatalog catalog;
    // Numbers 0 and 256 lie outside 1 to 255, so even an empty catalog gives a fault for them.
    EXPECT_TRUE(KarboFileFault(catalog, 0));
    EXPECT_TRUE(KarboFileFault(catalog, 256));
}

class KarboImageTest : public ::testing::TestWithParam<Model> {};

// The parts land at the starts of the hourly and daily areas; everything else is zeros.
TEST_P(KarboImageTest, PartsInTheirAreas) {
    const Model model = GetParam();
    const StatImage source = Pattern(model, 7);
    const ModelLayout& layout = LayoutOf(model);
    // dailyAt is the byte offset of the daily area's first block in the model's Flash layout; the
    // hourly area starts at byte 0.
    const std::size_t dailyAt = layout.offset(layout.area(Area::Daily).first);
    KarboHeader header;
    header.hourlyBlocks = 10;
    header.dailyBlocks = 3;
    // The data has the order of a file on the adapter: the timer bytes, the hourly part, the daily
    // part, then filler up to one unit.
    std::vector<std::uint8_t> data(source.timer);
    data.insert(data.end(), source.flash.begin(), source.flash.begin() + 10 * 256);
    data.insert(data.end(), source.flash.begin() + dailyAt,
                source.flash.begin() + dailyAt + 3 * 256);
    data.resize(128 * 256, 0xEE);  // the rest of the unit, never copied

    // KarboImage has to place 10 * 256 = 2560 hourly bytes at Flash byte 0 and 3 * 256 = 768 daily
    // bytes at dailyAt, taking nothing of the 0xEE filler.
    const StatImage image = KarboImage(data, header, model);
    EXPECT_EQ(image.model, model);
    EXPECT_EQ(image.timer, source.timer);
    for (std::size_t i = 0; i < kFlashSize; ++i) {
        const bool copied = i < 10 * 256 || (i >= dailyAt && i < dailyAt + 3 * 256);
        // ASSERT stops at the first wrong byte and prints its index, instead of reporting
        // thousands of failures.
        ASSERT_EQ(image.flash[i], copied ? source.flash[i] : 0) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Karbo, KarboImageTest, ::testing::Values(Model::Brena, Model::Orla),
                         [](const auto& info) { return testing::ModelCaseName(info.param); });

TEST(KarboImage, EmptyDailyPartLeavesTheDailyAreaZero) {
    const StatImage source = Pattern(Model::Brena, 3);
    KarboHeader header;
    // 1296 blocks fill the Vesko-Brena hourly area, 1296 * 256 = 331776 bytes, the bound the
    // checks below use; dailyBlocks keeps its default.
    header.hourlyBlocks = 1296;
    std::vector<std::uint8_t> data(source.timer);
    data.insert(data.end(), source.flash.begin(), source.flash.begin() + 1296 * 256);
    // Filler up to 15 units; the 0x77 bytes must not reach the image.
    data.resize(15 * 128 * 256, 0x77);
    const StatImage image = KarboImage(data, header, Model::Brena);
    EXPECT_TRUE(
        std::equal(image.flash.begin(), image.flash.begin() + 331776, source.flash.begin()));
    EXPECT_TRUE(std::all_of(image.flash.begin() + 331776, image.flash.end(),
                            [](std::uint8_t b) { return b == 0; }));
}

}  // namespace
}  // namespace quorlex::test
