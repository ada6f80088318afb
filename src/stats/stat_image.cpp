#include "stats/stat_image.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <memory>

namespace quorlex {

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

std::string_view ModelName(Model model) {
    return model == Model::Orla ? "Vesko-Orla" : "Vesko-Brena";
}

std::string_view ModelExtension(Model model) { return model == Model::Orla ? ".Orla" : ".Brena"; }

StatImage StatImage::FromAcquisition(const std::uint8_t* buffer, Model model) {
    StatImage image;
    std::copy_n(buffer, kTimerSize, image.timer.begin());
    std::copy_n(buffer + kTimerSize, kFlashSize, image.flash.begin());
    image.model = model;
    return image;
}

Model ModelFromFileName(const std::string& fileName) {
    return std::filesystem::path(fileName).extension() == ".Orla" ? Model::Orla : Model::Brena;
}

std::string CannotOpenMessage(const std::string& fileName) {
    return "Невозможно открыть файл " + fileName;
}
std::string CannotCreateMessage(const std::string& fileName) {
    return "Невозможно создать файл " + fileName;
}
std::string WrongSizeMessage(const std::string& fileName) {
    return "Файл " + fileName + " имеет неверный размер.";
}

LoadResult LoadStatFile(const std::string& fileName, StatImage& image) {
    File file(std::fopen(fileName.c_str(), "rb"));
    if (!file) file.reset(std::fopen(fileName.c_str(), "rb"));  // one retry, as the user expects
    if (!file) return {LoadStatus::CannotOpen, CannotOpenMessage(fileName)};

    // Read into a scratch buffer first so that a short file leaves the image untouched.
    std::vector<std::uint8_t> flash(kFlashSize);
    if (std::fread(flash.data(), 1, kFlashSize, file.get()) != kFlashSize) {
        // A folder or an unreadable device opens but cannot be read: that is no size fault.
        if (std::ferror(file.get())) return {LoadStatus::CannotOpen, CannotOpenMessage(fileName)};
        return {LoadStatus::WrongSize, WrongSizeMessage(fileName)};
    }

    std::error_code ec;
    const auto size = std::filesystem::file_size(fileName, ec);
    LoadStatus status = LoadStatus::FlashOnly;
    if (!ec && size == kStatFileSize) {
        std::vector<std::uint8_t> timer(kTimerSize);
        if (std::fread(timer.data(), 1, kTimerSize, file.get()) == kTimerSize) {
            image.timer = std::move(timer);
            status = LoadStatus::Complete;
        }
    }
    image.flash = std::move(flash);
    image.model = ModelFromFileName(fileName);
    return {status, {}};
}

}  // namespace quorlex
