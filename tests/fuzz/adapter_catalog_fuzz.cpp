// The directory and the header blocks of an adapter Karbo, of any content: listed, detailed,
// named and checked as the transfer window does, and every file that passes the check made
// into a statistics image from data of the length its entry gives, then decoded.
//
// The input is compact so that the fuzzer reaches the checks quickly: byte 0 is the number of
// files described, each described by 34 bytes (its 8-byte directory entry, then the first 26
// bytes of its header block, the only ones used); the rest of the input fills the files' data,
// repeated as often as a file needs. Entry 0 and the files not described stay empty.
#include <algorithm>

#include "decode_everything.h"
#include "fuzz_target.h"
#include "tools/karbo_catalog.h"

namespace {

using namespace quorlex;
using fuzz::Require;

constexpr std::size_t kHeaderBytesUsed = 26;
constexpr std::size_t kDescription = kKarboEntrySize + kHeaderBytesUsed;
// Files made into images per input: each is half a megabyte.
constexpr int kImagesPerInput = 2;

std::vector<std::uint8_t> FileData(const KarboEntry& entry, const std::uint8_t* data,
                                   std::size_t size) {
    std::vector<std::uint8_t> file(std::size_t(entry.blocks()) * kKarboBlockSize, 0);
    for (std::size_t at = 0; size > 0 && at < file.size(); at += size)
        std::copy_n(data, std::min(size, file.size() - at), file.begin() + long(at));
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::size_t described =
        std::min<std::size_t>({data[0], kKarboFiles - 1, (size - 1) / kDescription});
    KarboCatalog catalog;
    for (std::size_t n = 1; n <= described; ++n) {
        const std::uint8_t* description = data + 1 + (n - 1) * kDescription;
        std::copy_n(description, kKarboEntrySize, catalog.directory.begin() + long(n * kKarboEntrySize));
        std::copy_n(description + kKarboEntrySize, kHeaderBytesUsed,
                    catalog.headers.begin() + long(n * kKarboBlockSize));
    }
    const std::uint8_t* fileBytes = data + 1 + described * kDescription;
    const std::size_t fileSize = size - 1 - described * kDescription;

    int images = 0;
    for (const KarboListLine& line : KarboList(catalog)) {
        Require(line.fileNumber > 0 && line.fileNumber < kKarboFiles);
        const KarboDetails details = DetailsOf(catalog, line.fileNumber);
        Require(!details.device.empty());
        const KarboHeader header = catalog.Header(line.fileNumber);
        // The name stays one file of the folder it is written to.
        const std::string name = KarboFileName(header, line.model);
        Require(name.find('/') == std::string::npos && name.find('\\') == std::string::npos);
        if (KarboFileFault(catalog, line.fileNumber) || images == kImagesPerInput) continue;
        const KarboEntry entry = catalog.Entry(line.fileNumber);
        const StatImage image = KarboImage(FileData(entry, fileBytes, fileSize), header, line.model);
        Require(image.model == line.model);
        if (images++ == 0) fuzz::DecodeEverything(image, fileSize > 0 ? fileBytes[0] : 0);
    }
    return 0;
}
