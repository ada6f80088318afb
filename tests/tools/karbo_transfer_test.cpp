// The adapter's list and files read over a pty from the simulated adapter: the requests, the
// statistics files and images, refused files, the adapter's faults and the stop.
#include "tools/karbo_transfer.h"
#include "tools/tool_timing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "case_names.h"
#include "conversions/system_reason.h"
#include "role_line.h"
#include "temp_dir.h"
#include "test_files.h"

namespace quorlex::test {
namespace {

using quorlex::testing::RowName;
using quorlex::testing::TempDir;

// Records every callback of a transfer so tests can check what was shown, logged and handed over;
// onProgress lets a test act at a chosen progress position, such as asking for a stop.
class RecordingObserver : public KarboObserver {
public:
    void SetStatusText(const std::string& text) override { statuses.push_back(text); }
    void ShowProgress(int position, int max) override {
        // progressShown stays true until HideProgress, so a false after a transfer shows the
        // progress was hidden again.
        progressShown = true;
        lastMax = max;
        if (onProgress) onProgress(position, max);
    }
    void HideProgress() override { progressShown = false; }
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    void AddLogLine(const std::string& text) override { log.push_back(text); }
    void FileRead(const KarboFile& file) override { files.push_back(file); }

    std::function<void(int, int)> onProgress;
    std::vector<std::string> statuses;
    std::vector<std::string> messages;
    std::vector<std::string> log;
    std::vector<KarboFile> files;
    bool progressShown = false;
    int lastMax = 0;
};

// The clock can be chosen here, so two files can be given different names.
AdapterFile File(int number, std::uint8_t type, const std::string& device, int seed,
                 fixtures::Clock clock = {2008, 12, 25, 14, 30, 0}) {
    AdapterFile file;
    file.number = number;
    file.typeCode = type;
    file.deviceNumber = device;
    file.clock = clock;
    file.image = Pattern(type == 1 ? Model::Orla : Model::Brena, seed);
    return file;
}

// What a file read from the adapter must give: the source image's parts in their areas.
StatImage Expected(const AdapterFile& file, int hourlyBlocks, int dailyBlocks) {
    // Type code 1 gives Vesko-Orla and any other code Vesko-Brena, as the adapter's files do.
    const Model model = file.typeCode == 1 ? Model::Orla : Model::Brena;
    StatImage image;
    image.model = model;
    image.timer = file.image.timer;
    const ModelLayout& layout = LayoutOf(model);
    const std::size_t dailyAt = layout.offset(layout.area(Area::Daily).first);
    // The hourly part comes from the start of the source Flash and the daily part from the start
    // of its daily area, each copied to the same place.
    std::copy_n(file.image.flash.begin(), hourlyBlocks * 256, image.flash.begin());
    std::copy_n(file.image.flash.begin() + dailyAt, dailyBlocks * 256,
                image.flash.begin() + dailyAt);
    return image;
}

class KarboTransferTest : public ::testing::Test {
protected:
    std::optional<KarboCatalog> ReadCatalog(RoleLine& line) {
        // A fresh transfer on the line's link settings, sharing the fixture's observer; the result
        // is empty when the list fails or is stopped.
        return KarboTransfer(line.Line(), observer).ReadCatalog();
    }

    RecordingObserver observer;
    // Folder the read files are saved into.
    TempDir data;
};

TEST_F(KarboTransferTest, ListOfTheDefaultAdapter) {
    RoleLine line(AdapterRole(BuildAdapter(DefaultAdapterFiles())));
    const auto catalog = ReadCatalog(line);
    ASSERT_TRUE(catalog) << (observer.messages.empty() ? "" : observer.messages[0]);
    std::vector<std::string> texts;
    for (const KarboListLine& l : KarboList(*catalog)) texts.push_back(l.text);
    EXPECT_EQ(texts,
              (std::vector<std::string>{"[001] Vesko-Orla №765432", "[007] Vesko-Brena №1234567",
                                        "[009] Vesko-Brena №12345", "[012] Vesko-Brena №1234567"}));

    // Eight EEPROM blocks of the directory, then Flash blocks 0 to 255.
    std::vector<AdapterRequest> expected;
    // Eight EEPROM requests at 0x0000 to 0x0700, then 256 Flash requests: 264 in all, the count
    // later tests add before a file's requests.
    for (std::uint16_t i = 0; i < 8; ++i) expected.push_back({0x45, std::uint16_t(i * 256)});
    for (std::uint16_t n = 0; n < 256; ++n) expected.push_back({0x46, n});
    EXPECT_EQ(line.sim().AdapterRequests(), expected);
    EXPECT_TRUE(observer.messages.empty());
    EXPECT_FALSE(observer.progressShown);
    // The status ends as "", clearing the line the list read had set.
    EXPECT_EQ(observer.statuses, (std::vector<std::string>{"Чтение списка файлов...", ""}));
}

TEST_F(KarboTransferTest, FilesBecomeStatisticsFilesOfTheirImages) {
    AdapterFile brena = File(7, 0, "1234567 ", 1);
    AdapterFile orla = File(3, 1, std::string("765432\x01\0", 8), 2, {2009, 1, 2, 3, 4, 5});
    // An empty daily part must still give a file whose daily area stays unfilled.
    orla.dailyBlocks = 0;
    RoleLine line(AdapterRole(BuildAdapter({orla, brena})));
    const auto catalog = ReadCatalog(line);
    ASSERT_TRUE(catalog);

    KarboTransfer transfer(line.Line(), observer);
    // ReadFiles returns the number of files read and saved, reading them in the order given: file
    // 7, then file 3.
    EXPECT_EQ(transfer.ReadFiles(*catalog, {7, 3}, data.path()), 2);
    ASSERT_EQ(observer.files.size(), 2u);
    EXPECT_TRUE(observer.messages.empty());
    EXPECT_TRUE(observer.log.empty());

    const KarboFile& first = observer.files[0];
    EXPECT_EQ(first.fileNumber, 7);
    EXPECT_EQ(first.caption, "[007] Vesko-Brena №1234567");
    // The saved path is the folder joined with the name KarboFileName forms from the header.
    EXPECT_EQ(first.savedPath, data.file("1234567_25_12_08@14_30_00.Brena"));
    // With no part sizes set, the Vesko-Brena file is expected to carry 1296 hourly and 552 daily
    // blocks.
    const StatImage brenaImage = Expected(brena, 1296, 552);
    EXPECT_TRUE(first.image.flash == brenaImage.flash);
    EXPECT_TRUE(first.image.timer == brenaImage.timer);

    const KarboFile& second = observer.files[1];
    EXPECT_EQ(second.caption, "[003] Vesko-Orla №765432");
    EXPECT_EQ(second.savedPath, data.file("765432_02_01_09@03_04_05.Orla"));
    // An empty daily part leaves the daily area zeros.
    EXPECT_TRUE(second.image.flash == Expected(orla, 1536, 0).flash);

    // The files hold the images as a statistics file does, and say their model by name.
    for (const KarboFile& file : observer.files) {
        StatImage saved;
        // Reading the file back checks that what was written is a complete statistics file of the
        // same model, timer and Flash.
        ASSERT_EQ(LoadStatFile(file.savedPath, saved).status, LoadStatus::Complete);
        EXPECT_EQ(saved.model, file.image.model);
        EXPECT_TRUE(saved.flash == file.image.flash && saved.timer == file.image.timer);
    }
    EXPECT_EQ(observer.statuses.back(), "");
    EXPECT_NE(std::find(observer.statuses.begin(), observer.statuses.end(), "Чтение файла #3"),
              observer.statuses.end());
    // A file is read from its first block, 128 blocks a unit: the Vesko-Orla (13 units)
    // first, then the Vesko-Brena (15 units) after it.
    const auto heard = line.sim().AdapterRequests();
    // After the 264 list requests every block of each file's units is asked for, 15 * 128 = 1920
    // and 13 * 128 = 1664, not only the blocks the headers describe.
    ASSERT_EQ(heard.size(), 264u + 15 * 128 + 13 * 128);
    // File 7 is read first and starts at block 256 + 1664 = 1920, after the Vesko-Orla's units
    // that begin at block 256.
    EXPECT_EQ(heard[264], (AdapterRequest{0x46, 256 + 13 * 128}));
    // The Vesko-Orla file starts right after the 256 header blocks.
    EXPECT_EQ(heard[264 + 15 * 128], (AdapterRequest{0x46, 256}));
}

TEST_F(KarboTransferTest, RefusedFileIsLoggedAndTheNextOneRead) {
    AdapterFile tooLong = File(4, 0, "1111111", 1);
    tooLong.lengthUnits = 17;
    AdapterFile hourlyOver = File(5, 1, "2222222", 2);
    hourlyOver.hourlyBlocks = 1600;
    hourlyOver.dailyBlocks = 0;
    AdapterFile sound = File(6, 0, "3333333", 3);
    sound.hourlyBlocks = 2;
    sound.dailyBlocks = 1;
    RoleLine line(AdapterRole(BuildAdapter({tooLong, hourlyOver, sound})));
    const auto catalog = ReadCatalog(line);
    ASSERT_TRUE(catalog);

    // Only the sound file counts; refused files go to the log, not to the messages, and the next
    // file is still read.
    EXPECT_EQ(KarboTransfer(line.Line(), observer).ReadFiles(*catalog, {4, 5, 6}, data.path()), 1);
    ASSERT_EQ(observer.log.size(), 2u);
    // rfind with position 0 tests that the line starts with these words; the limits that follow
    // are checked in the catalog test.
    EXPECT_EQ(observer.log[0].rfind("Файл #4 адаптера Karbo отклонен: длина в каталоге 17", 0), 0u);
    EXPECT_EQ(observer.log[1].rfind("Файл #5 адаптера Karbo отклонен: часовая часть 1600", 0), 0u);
    ASSERT_EQ(observer.files.size(), 1u);
    EXPECT_EQ(observer.files[0].fileNumber, 6);
    EXPECT_TRUE(observer.files[0].image.flash == Expected(sound, 2, 1).flash);
    // Nothing of the refused files was asked for: the list, then one unit of file 6.
    EXPECT_EQ(line.sim().AdapterRequests().size(), 264u + 128);
}

TEST_F(KarboTransferTest, SameDeviceAndTimeKeepBothFiles) {
    AdapterFile first = File(1, 0, "1234567", 1);
    AdapterFile second = File(2, 0, "1234567", 2);
    // Same device number and clock give both files the same name.
    for (AdapterFile* file : {&first, &second}) file->hourlyBlocks = file->dailyBlocks = 1;
    RoleLine line(AdapterRole(BuildAdapter({first, second})));
    const auto catalog = ReadCatalog(line);
    ASSERT_TRUE(catalog);
    KarboTransfer(line.Line(), observer).ReadFiles(*catalog, {1, 2}, data.path());
    ASSERT_EQ(observer.files.size(), 2u);
    const std::filesystem::path firstPath = observer.files[0].savedPath;
    // The second file gets "-2" before the extension while the first keeps the plain name.
    EXPECT_EQ(observer.files[1].savedPath,
              (firstPath.parent_path() /
               (firstPath.stem().string() + "-2" + firstPath.extension().string()))
                  .string());
    // Exactly two files exist, so neither overwrote the other; the different seeds give different
    // timers, telling which image each holds.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(data.path()), {}), 2);
    StatImage saved;
    ASSERT_TRUE(LoadStatFile(observer.files[0].savedPath, saved).ok());
    EXPECT_TRUE(saved.timer == first.image.timer);
    ASSERT_TRUE(LoadStatFile(observer.files[1].savedPath, saved).ok());
    EXPECT_TRUE(saved.timer == second.image.timer);
}

TEST_F(KarboTransferTest, FileThatCannotBeWrittenIsLoggedAndStillShown) {
    AdapterFile file = File(1, 0, "1234567", 1);
    file.hourlyBlocks = file.dailyBlocks = 1;
    RoleLine line(AdapterRole(BuildAdapter({file})));
    const auto catalog = ReadCatalog(line);
    ASSERT_TRUE(catalog);
    const auto missing = data.path() / "missing";
    // The folder does not exist and is not created, so opening the file fails with ENOENT.
    KarboTransfer(line.Line(), observer).ReadFiles(*catalog, {1}, missing);
    ASSERT_EQ(observer.files.size(), 1u);
    // An empty savedPath marks a file that was read but not saved; the image still reaches
    // FileRead.
    EXPECT_EQ(observer.files[0].savedPath, "");
    ASSERT_EQ(observer.log.size(), 1u);
    EXPECT_EQ(observer.log[0], "Невозможно создать файл " +
                                   (missing / "1234567_25_12_08@14_30_00.Brena").string() + ": " +
                                   SystemReason(ENOENT));
}

TEST_F(KarboTransferTest, PortThatDoesNotOpen) {
    LinkConfig line;
    line.comPort = 7;
    // A device path that does not exist; the message names the port by its number, COM7, not by
    // that path.
    line.device = data.file("no-such-port");
    KarboTransfer transfer(line, observer);
    EXPECT_FALSE(transfer.ReadCatalog());
    ASSERT_EQ(observer.messages.size(), 1u);
    EXPECT_EQ(observer.messages[0].rfind("Ошибка открытия порта COM7.", 0), 0u)
        << observer.messages[0];
    // The status is cleared on a failed open as well.
    EXPECT_EQ(observer.statuses.back(), "");
}

TEST_F(KarboTransferTest, StopEndsTheWholeTransfer) {
    std::vector<AdapterFile> files = {File(1, 0, "1111111", 1), File(2, 0, "2222222", 2)};
    RoleLine line(AdapterRole(BuildAdapter(files)));
    const auto catalog = ReadCatalog(line);
    ASSERT_TRUE(catalog);
    std::stop_source stop;
    observer.onProgress = [&](int position, int) {
        // Progress counts blocks, so the stop comes during file 1 right after its tenth block.
        if (position == 10) stop.request_stop();
    };
    EXPECT_EQ(KarboTransfer(line.Line(), observer, stop.get_token())
                  .ReadFiles(*catalog, {1, 2}, data.path()),
              0);
    EXPECT_TRUE(observer.files.empty());
    EXPECT_TRUE(observer.messages.empty());
    // The list's 264 requests and file 1's first ten blocks, nothing more.
    EXPECT_EQ(line.sim().AdapterRequests().size(), 264u + 10);
    EXPECT_TRUE(std::filesystem::is_empty(data.path()));
}

TEST_F(KarboTransferTest, StopDuringTheListLeavesNoCatalog) {
    RoleLine line(AdapterRole(BuildAdapter({File(1, 0, "1111111", 1)})));
    std::stop_source stop;
    observer.onProgress = [&](int position, int max) {
        // max == 256 picks the list's Flash header read; stopping at its third block leaves 8 + 3
        // requests and no catalog.
        if (max == 256 && position == 3) stop.request_stop();
    };
    EXPECT_FALSE(KarboTransfer(line.Line(), observer, stop.get_token()).ReadCatalog());
    EXPECT_TRUE(observer.messages.empty());
    EXPECT_EQ(line.sim().AdapterRequests().size(), 8u + 3);
}

struct FaultCase {
    const char* name;
    Fault fault;
    bool fileRead;  // the fault leaves the data intact
};

// The fixture's observer and folder with one FaultCase as the parameter.
class KarboFaultTest : public KarboTransferTest, public ::testing::WithParamInterface<FaultCase> {};

// One faulty reply in the middle of a file: the file is skipped with "Ошибка чтения [FLASH]"
// unless the fault touches nothing the program takes.
TEST_P(KarboFaultTest, FaultyReplyWhileAFileIsRead) {
    const FaultCase& c = GetParam();
    AdapterFile file = File(1, 0, "1234567", 1);
    file.hourlyBlocks = 20;
    file.dailyBlocks = 0;
    RoleLine line(AdapterRole(BuildAdapter({file})));
    const auto catalog = ReadCatalog(line);
    ASSERT_TRUE(catalog);

    FaultPlan plan;
    // The delay is twice the time the transfer waits for a byte, so a Delay fault's reply comes
    // too late.
    plan.delayMs = 2 * kAdapterByteWaitMs;
    // One faulty reply; the plan is set after the list, so the list reads cleanly and the fault
    // hits the first request of the file.
    plan[c.fault].count = 1;
    line.sim().SetFaults(plan);
    KarboTransfer(line.Line(), observer).ReadFiles(*catalog, {1}, data.path());
    // A changed closing byte or extra bytes after the reply leave the data bytes whole, so the
    // file is read as if nothing happened.
    if (c.fileRead) {
        EXPECT_TRUE(observer.messages.empty());
        ASSERT_EQ(observer.files.size(), 1u);
        EXPECT_TRUE(observer.files[0].image.flash == Expected(file, 20, 0).flash);
        return;
    }
    // Any other fault ends the file with one message, one log line and nothing saved.
    EXPECT_EQ(observer.messages, std::vector<std::string>{"Ошибка чтения [FLASH]"});
    EXPECT_TRUE(observer.files.empty());
    EXPECT_TRUE(std::filesystem::is_empty(data.path()));
    ASSERT_EQ(observer.log.size(), 1u);
    EXPECT_EQ(observer.log[0].rfind("Karbo: ", 0), 0u);
    // Block 0x0100 = 256 is file 1's first block, the first request after the list.
    EXPECT_NE(observer.log[0].find("(блок Flash 0x0100)"), std::string::npos) << observer.log[0];
}

INSTANTIATE_TEST_SUITE_P(Karbo, KarboFaultTest,
                         ::testing::Values(FaultCase{"Silence", Fault::Silence, false},
                                           FaultCase{"WrongFirstByte", Fault::Address, false},
                                           FaultCase{"NoiseBeforeTheReply", Fault::Noise, false},
                                           FaultCase{"OneDataByteShort", Fault::Short, false},
                                           FaultCase{"LateReply", Fault::Delay, false},
                                           FaultCase{"ClosingByteChanged", Fault::Checksum, true},
                                           FaultCase{"BytesAfterTheReply", Fault::Length, true}),
                         RowName);

TEST_F(KarboTransferTest, SilentAdapterFailsTheListAtItsFirstBlock) {
    FaultPlan plan;
    plan[Fault::Silence].count = 1;
    // A plan given at construction applies from the first request, so the EEPROM block at 0x0000
    // gets no reply and the list fails there.
    RoleLine line(AdapterRole(BuildAdapter({}), plan));
    EXPECT_FALSE(ReadCatalog(line));
    EXPECT_EQ(observer.messages, std::vector<std::string>{"Ошибка чтения [EEPROM]"});
    EXPECT_EQ(observer.log,
              std::vector<std::string>{"Karbo: нет ответа адаптера (адрес EEPROM 0x0000)"});
}

}  // namespace
}  // namespace quorlex::test
