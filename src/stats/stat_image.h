// The statistics image: a byte copy of one meter's flash and timer memory, and its file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "stats/model.h"

namespace quorlex {

struct StatImage {
    std::vector<std::uint8_t> flash = std::vector<std::uint8_t>(kFlashSize, 0);
    std::vector<std::uint8_t> timer = std::vector<std::uint8_t>(kTimerSize, 0);
    Model model = Model::None;

    const std::uint8_t* record(int slot) const { return flash.data() + LayoutOf(model).offset(slot); }

    // The acquisition keeps the timer region first, then the flash region.
    static StatImage FromAcquisition(const std::uint8_t* buffer, Model model);
};

// Vesko-Orla when the extension is exactly ".Orla", else Vesko-Brena.
Model ModelFromFileName(const std::string& fileName);

enum class LoadStatus {
    Complete,    // flash and timer region read
    FlashOnly,   // flash region read, timer region left as it was
    CannotOpen,  // "Невозможно открыть файл ..."
    WrongSize,   // "Файл ... имеет неверный размер."
};

struct LoadResult {
    LoadStatus status;
    std::string message;  // the user's message for a failure, empty otherwise
    bool ok() const { return status == LoadStatus::Complete || status == LoadStatus::FlashOnly; }
};

// Loads a statistics file into the image by the size rules; the model follows the extension.
// On failure the image is left unchanged.
LoadResult LoadStatFile(const std::string& fileName, StatImage& image);

// Writes flash then timer region: always 526336 bytes. False when the file cannot be written.
bool SaveStatFile(const std::string& fileName, const StatImage& image);

// Writes the 2048 bytes of a timer region alone, replacing the file: the service dump of
// the current-readings window. False when the file cannot be written.
bool SaveTimerDump(const std::string& fileName, const std::uint8_t* timer);

std::string CannotOpenMessage(const std::string& fileName);
std::string CannotCreateMessage(const std::string& fileName);
std::string WrongSizeMessage(const std::string& fileName);

}  // namespace quorlex
