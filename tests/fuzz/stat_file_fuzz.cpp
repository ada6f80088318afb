// A statistics file of any size and content, opened as the program opens one: loaded by the
// size rules and, when it loads, decoded in every way the program decodes an image. The first
// byte of an input picks the model (by the file's extension) and the settings; the rest is the
// file.
#include "decode_everything.h"
#include "fuzz_target.h"
#include "scratch_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::uint8_t choice = data[0];
    static const std::string names[2] = {quorlex::fuzz::ScratchFile(".Brena"),
                                         quorlex::fuzz::ScratchFile(".Orla")};
    const std::string& name = names[choice & 1];
    const bool written = quorlex::fuzz::WriteScratchFile(name, data + 1, size - 1);
    quorlex::StatImage image;
    const bool loaded = written && quorlex::LoadStatFile(name, image).ok();
    ::unlink(name.c_str());
    if (loaded) quorlex::fuzz::DecodeEverything(image, std::uint8_t(choice >> 1));
    return 0;
}
