#include "reports/calc/xlsx_structure_lock.h"

#include <zip.h>

#include <cerrno>
#include <cstdio>
#include <memory>

#include "conversions/system_reason.h"

namespace quorlex {

namespace {

constexpr const char* kWorkbookPart = "xl/workbook.xml";
constexpr const char* kNoArchive = "файл не является архивом .xlsx или поврежден";

struct ArchiveCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

// The reason of a failed archive call: the system's where it was the system's.
std::string ArchiveReason(zip_error_t* error) {
    if (zip_error_system_type(error) == ZIP_ET_SYS)
        return SystemReason(zip_error_code_system(error));
    return kNoArchive;
}

// Why an archive did not open: the system's reason where the system refused it.
std::string OpenReason(int code, int systemError) {
    if (code == ZIP_ER_NOENT) return SystemReason(ENOENT);
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const bool systems = zip_error_system_type(&error) == ZIP_ET_SYS;
    zip_error_fini(&error);
    return systems ? SystemReason(systemError) : kNoArchive;
}

std::optional<std::string> ReadPart(zip_t* archive, const char* name) {
    zip_stat_t info;
    zip_file_t* file = nullptr;
    if (zip_stat(archive, name, 0, &info) != 0 || !(info.valid & ZIP_STAT_SIZE) ||
        !(file = zip_fopen(archive, name, 0)))
        return std::nullopt;
    std::string text(info.size, '\0');
    const zip_int64_t read = zip_fread(file, text.data(), info.size);
    zip_fclose(file);
    if (read < 0 || zip_uint64_t(read) != info.size) return std::nullopt;
    return text;
}

}  // namespace

std::uint16_t LegacyPasswordVerifier(std::string_view password) {
    // The characters from the last to the first, then the length: each shifts the verifier
    // left by one within 15 bits, its bit 14 coming round to bit 0, and is added in.
    std::uint16_t verifier = 0;
    const auto step = [&verifier](unsigned byte) {
        verifier = std::uint16_t(((verifier >> 14) & 1) | ((verifier << 1) & 0x7FFF));
        verifier ^= std::uint16_t(byte);
    };
    for (auto c = password.rbegin(); c != password.rend(); ++c)
        step(static_cast<unsigned char>(*c));
    step(unsigned(password.size()));
    return verifier ^ 0xCE4B;
}

std::optional<std::string> WithStructureLock(std::string_view workbookXml, std::uint16_t verifier) {
    char lock[96];
    std::snprintf(lock, sizeof lock,
                  "<workbookProtection workbookPassword=\"%04X\" lockStructure=\"true\"/>",
                  unsigned(verifier));
    std::string text(workbookXml);
    if (const std::size_t start = text.find("<workbookProtection"); start != std::string::npos) {
        std::size_t end = text.find('>', start);
        if (end == std::string::npos) return std::nullopt;
        if (text[end - 1] != '/') {  // an element with content: up to its end tag
            const std::string_view endTag = "</workbookProtection>";
            end = text.find(endTag, end);
            if (end == std::string::npos) return std::nullopt;
            end += endTag.size() - 1;
        }
        return text.replace(start, end + 1 - start, lock);
    }
    // Its place in a workbook part is before the views, else before the sheets.
    std::size_t before = text.find("<bookViews");
    if (before == std::string::npos) before = text.find("<sheets");
    if (before == std::string::npos) return std::nullopt;
    return text.insert(before, lock);
}

std::optional<std::string> LockXlsxStructure(const std::filesystem::path& workbook,
                                             std::string_view password) {
    int code = 0;
    Archive archive(zip_open(workbook.c_str(), 0, &code));
    if (!archive) return OpenReason(code, errno);
    const std::optional<std::string> part = ReadPart(archive.get(), kWorkbookPart);
    const std::optional<std::string> locked =
        part ? WithStructureLock(*part, LegacyPasswordVerifier(password)) : std::nullopt;
    if (!locked) return std::string("в файле нет части ") + kWorkbookPart;

    // The part's text stays until the archive is closed, which writes a new file in place of
    // the old one only when it is whole.
    zip_source_t* source = zip_source_buffer(archive.get(), locked->data(), locked->size(), 0);
    if (!source) return ArchiveReason(zip_get_error(archive.get()));
    if (zip_file_add(archive.get(), kWorkbookPart, source, ZIP_FL_OVERWRITE) < 0) {
        zip_source_free(source);
        return ArchiveReason(zip_get_error(archive.get()));
    }
    if (zip_close(archive.get()) != 0) return ArchiveReason(zip_get_error(archive.get()));
    archive.release();
    return std::nullopt;
}

}  // namespace quorlex
