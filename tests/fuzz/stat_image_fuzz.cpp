// A statistics image from a short input, so that the fuzzer reaches the decoding quickly: the
// first byte picks the model and the settings, the next 2048 bytes are the timer region and
// the rest, in three equal parts, fills the first record slots of the hourly, daily and
// monthly areas. Everything else of the image is zero, as in a file of a young meter.
#include <algorithm>

#include "decode_everything.h"
#include "fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorlex;
    if (size < 1) return 0;
    const std::uint8_t choice = data[0];
    StatImage image;
    image.model = choice & 1 ? Model::Orla : Model::Brena;
    const std::size_t timer = std::min(size - 1, kTimerSize);
    std::copy_n(data + 1, timer, image.timer.begin());
    const std::uint8_t* records = data + 1 + timer;
    const std::size_t part = (size - 1 - timer) / kAreaCount;
    for (const AreaSlots& area : LayoutOf(image.model).areas) {
        const std::size_t at = LayoutOf(image.model).offset(area.first);
        const std::size_t room = LayoutOf(image.model).offset(area.first + area.count) - at;
        std::copy_n(records, std::min(part, room), image.flash.begin() + at);
        records += part;
    }
    fuzz::DecodeEverything(image, std::uint8_t(choice >> 1));
    return 0;
}
