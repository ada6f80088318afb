// The transfers of the adapter window and of the command line: the list (directory and
// header blocks) and the reading of files into statistics files. The port is opened for each
// operation and closed at its end. A transfer runs on the calling thread; its stop, its
// caller's own, ends it after the block that is on the line.
#pragma once

#include <filesystem>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "link/link_config.h"
#include "stats/stat_image.h"
#include "tools/karbo_catalog.h"

namespace quorlex {

// A file read and kept.
struct KarboFile {
    int fileNumber;
    std::string caption;  // its list line
    StatImage image;
    std::string savedPath;  // "" when the statistics file could not be written
};

// What a transfer tells its owner while it runs. The calls are synchronous: the transfer
// goes on once a call has returned.
class KarboObserver {
public:
    virtual ~KarboObserver() = default;
    // The status line: "Чтение списка файлов...", "Чтение файла #7", "" at the end.
    virtual void SetStatusText(const std::string& text) = 0;
    // Shows the progress bar at position of max; HideProgress hides it.
    virtual void ShowProgress(int position, int max) = 0;
    virtual void HideProgress() = 0;
    // A failure the user must see at once (a plain message box).
    virtual void ShowMessage(const std::string& text) = 0;
    // A line of the message log: refused files, files that could not be written, causes.
    virtual void AddLogLine(const std::string& text) = 0;
    // A file was read: open a statistics window on it.
    virtual void FileRead(const KarboFile& file) = 0;
};

class KarboTransfer {
public:
    KarboTransfer(LinkConfig line, KarboObserver& observer, std::stop_token stop = {});

    // Reads the directory and the 256 header blocks; nothing after a failure (shown to the
    // user) or a stop.
    std::optional<KarboCatalog> ReadCatalog();

    // Reads the files of the catalog, in the order given, each into a statistics file in
    // dataFolder, and hands each to FileRead. A file outside the limits is refused with a
    // line in the log, a file whose port or block fails is skipped; the next one is read
    // either way. A stop ends the whole transfer. Returns how many files were read.
    int ReadFiles(const KarboCatalog& catalog, const std::vector<int>& fileNumbers,
                  const std::filesystem::path& dataFolder);

private:
    std::unique_ptr<Link> OpenLine();
    bool ReadBlocks(Link& line, KarboMemory memory, int count, std::uint16_t first,
                    std::uint16_t step, std::uint8_t* dest);
    std::optional<std::vector<std::uint8_t>> ReadFileData(const KarboEntry& entry);
    bool Stopped() const { return stop_.stop_requested(); }

    const LinkConfig line_;
    KarboObserver& observer_;
    const std::stop_token stop_;
};

}  // namespace quorlex
