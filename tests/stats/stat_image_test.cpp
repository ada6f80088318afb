/*
 * Checks how a statistics image is read from and written to a file and built from an acquisition
 * buffer. The file's size picks the outcome: 526336 bytes loads flash and timer, and sizes from
 * 524288 up load the flash only and leave the image's timer as it was. A shorter file is refused
 * and the image is left whole. The model comes from a final ".Orla" extension, case-sensitive, and
 * Brena otherwise. A save writes the whole size, flash and then timer. An acquisition buffer holds
 * the timer first.
 */
#include "stats/stat_image.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "case_names.h"
#include "stats/stat_file_save.h"
#include "test_images.h"

namespace quorlex {
namespace {

using testing::TempDir;
using testing::WriteImageFile;

// Marks the first and last byte of both regions, so a load that shifts or cuts a region shows up.
StatImage MarkedImage() {
    StatImage image = testing::EmptyImage(Model::Brena);
    image.flash[0] = 0x11;
    image.flash[kFlashSize - 1] = 0x22;
    image.timer[0] = 0x33;
    image.timer[kTimerSize - 1] = 0x44;
    return image;
}

struct SizeCase {
    const char* name;
    std::size_t size;
    LoadStatus status;
};
class LoadSizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(LoadSizeTest, TheFileSizeDecidesWhatIsRead) {
    TempDir dir;
    const std::string path = dir.file("meter.Brena");
    WriteImageFile(path, MarkedImage(), GetParam().size);

    StatImage image;
    // A value the file does not hold: a complete load must overwrite it with the file's zero, and
    // a flash-only load must keep it.
    image.timer[5] = 0x77;  // what a flash-only file must leave alone
    const LoadResult result = LoadStatFile(path, image);
    EXPECT_EQ(result.status, GetParam().status);
    EXPECT_TRUE(result.message.empty());
    EXPECT_EQ(image.flash[0], 0x11);
    EXPECT_EQ(image.flash[kFlashSize - 1], 0x22);
    if (GetParam().status == LoadStatus::Complete) {
        EXPECT_EQ(image.timer[0], 0x33);
        EXPECT_EQ(image.timer[5], 0x00);
    } else {
        EXPECT_EQ(image.timer[0], 0x00);
        EXPECT_EQ(image.timer[5], 0x77);
    }
}
INSTANTIATE_TEST_SUITE_P(StatImage, LoadSizeTest,
                         ::testing::Values(SizeCase{"FlashAndTimer", 526336, LoadStatus::Complete},
                                           SizeCase{"FlashOnly", 524288, LoadStatus::FlashOnly},
                                           SizeCase{"OneByteShort", 526335, LoadStatus::FlashOnly},
                                           SizeCase{"Oversized", 600000, LoadStatus::FlashOnly}),
                         testing::RowName);

TEST(StatImage, ShortFileIsRefusedAndTheImageKept) {
    TempDir dir;
    // Sizes 0 and 524287 are both under the flash size. The image keeps its own flash byte, does
    // not take the file's 0x11, and stays Brena even though the name ends in .Orla.
    for (const std::size_t size : {std::size_t{0}, std::size_t{524287}}) {
        const std::string path = dir.file("short.Orla");
        WriteImageFile(path, MarkedImage(), size);
        StatImage image = testing::EmptyImage(Model::Brena);
        image.flash[100] = 0x5A;
        const LoadResult result = LoadStatFile(path, image);
        EXPECT_EQ(result.status, LoadStatus::WrongSize);
        EXPECT_FALSE(result.ok());
        EXPECT_EQ(result.message, "Файл " + path + " имеет неверный размер.");
        EXPECT_EQ(image.flash[100], 0x5A);
        EXPECT_EQ(image.flash[0], 0x00);
        EXPECT_EQ(image.model, Model::Brena);
    }
}

TEST(StatImage, MissingFileCannotBeOpened) {
    TempDir dir;
    const std::string path = dir.file("absent.Brena");
    StatImage image;
    const LoadResult result = LoadStatFile(path, image);
    EXPECT_EQ(result.status, LoadStatus::CannotOpen);
    EXPECT_EQ(result.message, "Невозможно открыть файл " + path);
    // A default image has Model::None, and a failed open leaves it so.
    EXPECT_EQ(image.model, Model::None);
}

// A folder opens no better than a missing file. It gives the same status and message, and the
// image keeps its flash and timer.
TEST(StatImage, FolderCannotBeOpenedAndTheImageIsKept) {
    TempDir dir;
    const std::string path = dir.file("folder.Brena");
    std::filesystem::create_directory(path);
    StatImage image = MarkedImage();
    const LoadResult result = LoadStatFile(path, image);
    EXPECT_EQ(result.status, LoadStatus::CannotOpen);
    EXPECT_EQ(result.message, "Невозможно открыть файл " + path);
    EXPECT_EQ(image.flash[0], 0x11);
    EXPECT_EQ(image.timer[0], 0x33);
}

struct ExtensionCase {
    const char* fileName;
    Model model;
};
class ExtensionTest : public ::testing::TestWithParam<ExtensionCase> {};
// Checks ModelFromFileName and the model that LoadStatFile sets. Only an exact, final ".Orla"
// gives Orla; lower or upper case, no extension, or ".Orla.bak" give Brena.
TEST_P(ExtensionTest, OnlyDotOrlaMeansVeskoOrla) {
    EXPECT_EQ(ModelFromFileName(GetParam().fileName), GetParam().model);
    TempDir dir;
    const std::string path = dir.file(GetParam().fileName);
    WriteImageFile(path, MarkedImage(), kStatFileSize);
    StatImage image;
    ASSERT_TRUE(LoadStatFile(path, image).ok());
    EXPECT_EQ(image.model, GetParam().model);
}
INSTANTIATE_TEST_SUITE_P(
    StatImage, ExtensionTest,
    ::testing::Values(ExtensionCase{"a.Orla", Model::Orla}, ExtensionCase{"a.b.Orla", Model::Orla},
                      ExtensionCase{"a.orla", Model::Brena}, ExtensionCase{"a.ORLA", Model::Brena},
                      ExtensionCase{"a.Brena", Model::Brena}, ExtensionCase{"a.dat", Model::Brena},
                      ExtensionCase{"a", Model::Brena}, ExtensionCase{"a.Orla.bak", Model::Brena}),
    [](const auto& info) { return testing::CaseNameFrom(info.param.fileName); });

// A flash-only or oversized source still saves as kStatFileSize bytes. The copy reloads as
// Complete with the same flash and timer, whatever timer the first load left in the image.
TEST(StatImage, SaveWritesFlashThenTimerWhateverTheSourceSize) {
    TempDir dir;
    for (const std::size_t size : {std::size_t{524288}, std::size_t{600000}, kStatFileSize}) {
        const std::string source = dir.file("source.Brena"), copy = dir.file("copy.Brena");
        WriteImageFile(source, MarkedImage(), size);
        StatImage image;
        ASSERT_TRUE(LoadStatFile(source, image).ok());
        ASSERT_TRUE(SaveStatFile(copy, image));
        EXPECT_EQ(std::filesystem::file_size(copy), kStatFileSize);

        StatImage again;
        ASSERT_EQ(LoadStatFile(copy, again).status, LoadStatus::Complete);
        EXPECT_EQ(again.flash, image.flash);
        EXPECT_EQ(again.timer, image.timer);
    }
}

TEST(StatImage, SaveIntoMissingFolderFails) {
    TempDir dir;
    EXPECT_FALSE(SaveStatFile(dir.file("no/such/folder.Brena"), MarkedImage()));
}

TEST(StatImage, AcquisitionBufferHoldsTimerFirst) {
    std::vector<std::uint8_t> buffer(kStatFileSize, 0);
    // The timer comes first in the buffer and the flash starts at kTimerSize, the reverse of the
    // flash-then-timer order of a saved file.
    buffer[0] = 0xAB;           // timer region
    buffer[kTimerSize] = 0xCD;  // flash region
    const StatImage image = StatImage::FromAcquisition(buffer.data(), Model::Orla);
    EXPECT_EQ(image.timer[0], 0xAB);
    EXPECT_EQ(image.flash[0], 0xCD);
    EXPECT_EQ(image.model, Model::Orla);
}

}  // namespace
}  // namespace quorlex
