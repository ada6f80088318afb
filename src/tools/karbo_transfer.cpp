/*
 * Runs the Karbo adapter transfers and reports all progress and failures through a KarboObserver.
 * ReadCatalog and ReadFileData each open the port through OpenLine and read consecutive blocks
 * through ReadBlocks, holding the link in a local unique_ptr. ReadFiles takes a catalog that
 * ReadCatalog produced, checks each requested file with KarboFileFault, reads its data, turns it
 * into an image and saves it. Failures are shown or logged where they occur, so callers only see
 * an empty optional or a smaller count.
 */
#include "tools/karbo_transfer.h"

#include <cstdio>

#include "stats/stat_file_save.h"

namespace quorlex {

namespace {

std::string ReadFailure(KarboMemory memory) {
    return memory == KarboMemory::Eeprom ? "Ошибка чтения [EEPROM]" : "Ошибка чтения [FLASH]";
}

// Example: a missing reply to Flash block 0x0012 logs "Karbo: нет ответа адаптера (блок Flash
// 0x0012)"; for EEPROM the argument is a byte address.
std::string BlockFailure(KarboMemory memory, std::uint16_t argument, KarboStatus status) {
    char where[64];
    std::snprintf(where, sizeof where, "%s 0x%.4X",
                  memory == KarboMemory::Eeprom ? "адрес EEPROM" : "блок Flash", argument);
    return "Karbo: " + KarboStatusText(status) + " (" + where + ")";
}

}  // namespace

KarboTransfer::KarboTransfer(LinkConfig line, KarboObserver& observer, std::stop_token stop)
    : line_(std::move(line)), observer_(observer), stop_(std::move(stop)) {}

std::unique_ptr<Link> KarboTransfer::OpenLine() {
    LinkOpening opening = OpenLink(line_);
    // The failure is shown here; callers only see the null link.
    if (!opening.link) observer_.ShowMessage(OpenFailureMessage(line_, opening));
    return std::move(opening.link);
}

// Reads count blocks at first, first + step, ... (16-bit, wrapping) into dest, advancing the
// progress bar block by block; false after a failure, shown to the user, or a stop.
bool KarboTransfer::ReadBlocks(Link& line, KarboMemory memory, int count, std::uint16_t first,
                               std::uint16_t step, std::uint8_t* dest) {
    observer_.ShowProgress(0, count);
    for (int i = 0; i < count; ++i) {
        // The 16-bit cast wraps: for the directory, first 0 and step 256 give addresses 0x0000 to
        // 0x0700; for the headers, step 1 gives blocks 0 to 255.
        const auto argument = static_cast<std::uint16_t>(first + i * step);
        const KarboStatus status =
            ReadKarboBlock(line, memory, argument, dest + i * kKarboBlockSize);
        if (status != KarboStatus::Ok) {
            observer_.AddLogLine(BlockFailure(memory, argument, status));
            observer_.ShowMessage(ReadFailure(memory));
            return false;
        }
        observer_.ShowProgress(i + 1, count);
        // Checked after a block is stored, so a stop ends the read after the block on the line;
        // nothing is shown for a stop.
        if (Stopped()) return false;
    }
    return true;
}

std::optional<KarboCatalog> KarboTransfer::ReadCatalog() {
    observer_.SetStatusText("Чтение списка файлов...");
    std::optional<KarboCatalog> catalog;
    if (const auto line = OpenLine()) {
        catalog.emplace();
        // The header blocks are read only after the whole directory; a failure or stop in either
        // drops the catalog.
        const bool read =
            ReadBlocks(*line, KarboMemory::Eeprom, kKarboDirectoryBlocks, 0, kKarboBlockSize,
                       catalog->directory.data()) &&
            ReadBlocks(*line, KarboMemory::Flash, kKarboFiles, 0, 1, catalog->headers.data());
        if (!read) catalog.reset();
    }
    // Run also when the port did not open, so the status line and bar are always reset.
    observer_.HideProgress();
    observer_.SetStatusText("");
    return catalog;
}

std::optional<std::vector<std::uint8_t>> KarboTransfer::ReadFileData(const KarboEntry& entry) {
    const auto line = OpenLine();
    if (!line) return std::nullopt;
    // The whole entry is read, lengthUnits × 128 blocks, even where the header's parts are
    // shorter.
    std::vector<std::uint8_t> data(entry.blocks() * kKarboBlockSize);
    if (!ReadBlocks(*line, KarboMemory::Flash, entry.blocks(), entry.firstBlock, 1, data.data()))
        return std::nullopt;
    return data;
}

int KarboTransfer::ReadFiles(const KarboCatalog& catalog, const std::vector<int>& fileNumbers,
                             const std::filesystem::path& dataFolder) {
    const std::vector<KarboListLine> list = KarboList(catalog);
    int read = 0;
    for (const int n : fileNumbers) {
        // A stop inside a file's read makes ReadFileData fail and the loop continue; this check
        // then ends the loop.
        if (Stopped()) break;
        observer_.SetStatusText("Чтение файла #" + std::to_string(n));
        // A refused file is logged and skipped before the port is opened.
        if (const auto fault = KarboFileFault(catalog, n)) {
            observer_.AddLogLine(*fault);
            continue;
        }
        const KarboEntry entry = catalog.Entry(n);
        const auto data = ReadFileData(entry);
        observer_.HideProgress();
        if (!data) continue;

        // Cannot be empty: KarboFileFault refuses an entry without a model.
        const Model model = *entry.model();
        const KarboHeader header = catalog.Header(n);
        KarboFile file{n, {}, KarboImage(*data, header, model), {}};
        for (const KarboListLine& line : list)
            if (line.fileNumber == n) file.caption = line.text;
        // Never over another file: two files of one device and time both stay.
        const SaveResult saved =
            SaveNewStatFile(dataFolder / KarboFileName(header, model), file.image);
        // A file that could not be saved is still handed to FileRead, with an empty savedPath, and
        // still counted.
        if (saved)
            file.savedPath = saved.path;
        else
            observer_.AddLogLine(CannotCreateMessage(saved.path, saved.error));
        observer_.FileRead(file);
        ++read;
    }
    observer_.SetStatusText("");
    return read;
}

}  // namespace quorlex
