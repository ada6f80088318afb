#include "simulator/image_memory.h"

#include <algorithm>

namespace quorlex {

namespace {

// Where a read keeps the version text: Vesko-Brena timer offsets 352 to 367, Vesko-Orla
// 2016 to 2031.
constexpr std::size_t kBrenaVersionOffset = 352;
constexpr std::size_t kOrlaVersionOffset = 2016;
constexpr std::size_t kVersionSize = 16;

// Vesko-Brena: four bytes at internal address 128 tell a flow-meter build; the image keeps
// only the outcome, 3 at timer offset 1776.
constexpr std::size_t kFlowMarkAddress = 128;
constexpr std::size_t kFlowMarkOffset = 1776;
constexpr std::uint8_t kFlowMark[] = {0x86, 0x55, 0x03, 0x00};

// Vesko-Orla: internal bytes 16 to 31 land at timer offsets 2032 to 2047; three 16-byte
// parameter blocks of each of the four systems at 1792, 1856 and 1920, 16 more per system.
constexpr std::size_t kOrlaInternalAddress = 16;
constexpr std::size_t kOrlaInternalOffset = 2032;
constexpr std::size_t kOrlaParamBlock = 16;
struct ParamBlock {
    std::size_t (*memory)(int system);
    std::size_t timerOffset;
};
constexpr ParamBlock kOrlaParamBlocks[] = {{fixtures::OrlaParamTemperatures, 1792},
                                           {fixtures::OrlaParamPressures, 1856},
                                           {fixtures::OrlaParamFlows, 1920}};

std::string VersionFromImage(const StatImage& image) {
    const std::size_t offset =
        image.model == Model::Orla ? kOrlaVersionOffset : kBrenaVersionOffset;
    std::string text(image.timer.begin() + offset, image.timer.begin() + offset + kVersionSize);
    text.erase(text.find_last_not_of('\0') + 1);
    return text;
}

}  // namespace

fixtures::MeterMemory MemoryFromImage(const StatImage& image) {
    fixtures::MeterMemory memory;
    memory.model = image.model == Model::Orla ? Model::Orla : Model::Brena;
    memory.identification = std::string(ModelName(memory.model));
    memory.version = VersionFromImage(image);
    memory.flash = image.flash;
    memory.timer = image.timer;
    if (memory.model == Model::Brena) {
        if (image.timer[kFlowMarkOffset] == 3)
            std::copy(std::begin(kFlowMark), std::end(kFlowMark),
                      memory.internal.begin() + kFlowMarkAddress);
        return memory;
    }
    // The whole 16-bit space a parameter read can name.
    memory.parameter.assign(0x10000, 0);
    std::copy(image.timer.begin() + kOrlaInternalOffset, image.timer.end(),
              memory.internal.begin() + kOrlaInternalAddress);
    for (int system = 0; system < 4; ++system)
        for (const ParamBlock& block : kOrlaParamBlocks)
            std::copy_n(image.timer.begin() + block.timerOffset + kOrlaParamBlock * system,
                        kOrlaParamBlock, memory.parameter.begin() + block.memory(system));
    return memory;
}

}  // namespace quorlex
