#include "stats/stat_image.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>

namespace quorlex {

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

namespace {

// Reads as much as asked unless the file ends or fails first; the count read, -1 on a failure.
ssize_t ReadFully(int fd, std::uint8_t* into, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, into + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) break;
        done += std::size_t(n);
    }
    return ssize_t(done);
}

struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

int OpenForReading(const std::string& fileName) {
    // Without waiting: a FIFO with no writer, or a device, is refused below, not waited on.
    return ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
}

}  // namespace

LoadResult LoadStatFile(const std::string& fileName, StatImage& image) {
    Descriptor file{OpenForReading(fileName)};
    if (file.fd < 0) file.fd = OpenForReading(fileName);  // one retry, as the user expects
    struct stat info {};
    // Only a file holds an image: a folder, a device or a FIFO is no statistics file.
    if (file.fd < 0 || ::fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode))
        return {LoadStatus::CannotOpen, CannotOpenMessage(fileName)};
    // A short file is refused before a byte of it is read into the image.
    if (info.st_size < off_t(kFlashSize)) return {LoadStatus::WrongSize, WrongSizeMessage(fileName)};

    // Straight into the image: opening a file is one copy of it. A read that still fails (a
    // disc error, a file cut short meanwhile) leaves no part of the file in the image.
    const ssize_t flashRead = ReadFully(file.fd, image.flash.data(), kFlashSize);
    if (std::size_t(flashRead) != kFlashSize) {
        std::fill(image.flash.begin(), image.flash.end(), 0);
        return flashRead < 0 ? LoadResult{LoadStatus::CannotOpen, CannotOpenMessage(fileName)}
                             : LoadResult{LoadStatus::WrongSize, WrongSizeMessage(fileName)};
    }
    LoadStatus status = LoadStatus::FlashOnly;
    if (info.st_size == off_t(kStatFileSize)) {
        std::array<std::uint8_t, kTimerSize> timer;
        if (ReadFully(file.fd, timer.data(), kTimerSize) == ssize_t(kTimerSize)) {
            std::copy(timer.begin(), timer.end(), image.timer.begin());
            status = LoadStatus::Complete;
        }
    }
    image.model = ModelFromFileName(fileName);
    return {status, {}};
}

}  // namespace quorlex
