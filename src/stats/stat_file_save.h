// Writing statistics files whole or not at all. The image goes into a hidden temporary file
// beside its name, is flushed to the disc, and only then takes its name, so a name only ever
// holds a whole file: a full disc, a crash or a kill during the write leaves no short file
// behind that could pass for a flash-only one.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "stats/stat_image.h"

namespace quorlex {

struct SaveResult {
    std::string path;  // the name the file took
    int error = 0;     // errno of what went wrong, 0 when the file was written
    explicit operator bool() const { return error == 0; }
};

// Flash then timer region, always 526336 bytes, replacing what the name held (a "save as"
// whose replacing the user has agreed to).
SaveResult SaveStatFile(const std::filesystem::path& path, const StatImage& image);

// The same, but never replacing a file: a name already taken becomes the first free one of
// "<stem>-2<extension>", "<stem>-3<extension>", and so on.
SaveResult SaveNewStatFile(const std::filesystem::path& path, const StatImage& image);

// The 2048 bytes of a timer region alone, replacing the file: the service dump of the
// current-readings window.
SaveResult SaveTimerDump(const std::filesystem::path& path, const std::uint8_t* timer);

// Any other file the user saves (an export, a picture), written the same way, replacing the
// file.
SaveResult SaveFileWhole(const std::filesystem::path& path, std::string_view bytes);

// "Невозможно создать файл <path>: <the system's reason>".
std::string CannotCreateMessage(const std::string& path, int error);

}  // namespace quorlex
