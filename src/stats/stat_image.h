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
// A file that cannot be opened or is too short leaves the image as it was; one whose read
// fails part way (a disc error, a file cut short meanwhile) leaves the flash region zero.
LoadResult LoadStatFile(const std::string& fileName, StatImage& image);

std::string CannotOpenMessage(const std::string& fileName);
std::string CannotCreateMessage(const std::string& fileName);
std::string WrongSizeMessage(const std::string& fileName);

}  // namespace quorlex
