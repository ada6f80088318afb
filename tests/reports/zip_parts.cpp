/*
 * Writes and reads zip archives for the .xlsx tests through libzip. WriteArchive creates or
 * truncates the file and adds each part from memory. ReadArchive returns the entries it can stat,
 * open and read in full, keyed by name.
 */
#include "zip_parts.h"

#include <gtest/gtest.h>
#include <zip.h>

namespace quorlex::testing {

void WriteArchive(const std::filesystem::path& path, const ArchiveParts& parts) {
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr);
    for (const auto& [name, bytes] : parts) {
        // With freep 0, libzip neither copies nor frees the bytes. They stay in parts, which
        // outlives zip_close, where the data is actually read.
        zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
        ASSERT_GE(zip_file_add(archive, name.c_str(), source, 0), 0);
    }
    ASSERT_EQ(zip_close(archive), 0);
}

ArchiveParts ReadArchive(const std::filesystem::path& path) {
    ArchiveParts parts;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, nullptr);
    if (!archive) return parts;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t info;
        zip_file_t* file = nullptr;
        // An entry that cannot be stat'ed or opened is skipped, and a short read drops it.
        if (zip_stat_index(archive, zip_uint64_t(i), 0, &info) != 0 ||
            !(file = zip_fopen_index(archive, zip_uint64_t(i), 0)))
            continue;
        std::string bytes(info.size, '\0');
        if (zip_fread(file, bytes.data(), info.size) == zip_int64_t(info.size))
            parts[info.name] = bytes;
        zip_fclose(file);
    }
    zip_discard(archive);
    return parts;
}

}  // namespace quorlex::testing
