// A statistics file of any size and content, opened as the program opens one: loaded by the
// size rules and, when it loads, decoded in every way the program decodes an image. The first
// byte of an input picks the model (by the file's extension) and the settings; the rest is the
// file.
#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "decode_everything.h"
#include "fuzz_target.h"

namespace {

std::string FileName(bool orla) {
    const char* folder = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    return std::string(folder) + "/quorlex-fuzz-" + std::to_string(::getpid()) +
           (orla ? ".Orla" : ".Brena");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::uint8_t choice = data[0];
    static const std::string names[2] = {FileName(false), FileName(true)};
    const std::string& name = names[choice & 1];
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return 0;
    const bool written = ::write(fd, data + 1, size - 1) == ssize_t(size - 1);
    ::close(fd);
    quorlex::StatImage image;
    const bool loaded = written && quorlex::LoadStatFile(name, image).ok();
    ::unlink(name.c_str());
    if (loaded) quorlex::fuzz::DecodeEverything(image, std::uint8_t(choice >> 1));
    return 0;
}
