// The two meter models and where their archives lie in the flash region.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace quorlex {

enum class Model { None, Brena, Orla };

inline constexpr std::size_t kFlashSize = 524288;   // the meter's archive memory
inline constexpr std::size_t kTimerSize = 2048;     // its timer memory
inline constexpr std::size_t kStatFileSize = kFlashSize + kTimerSize;
inline constexpr std::uint32_t kFlashBase = 0x200000;  // meter address of flash offset 0

enum class Area { Hourly = 0, Daily = 1, Monthly = 2 };
inline constexpr int kAreaCount = 3;

// A run of consecutive record slots; slot numbers are also record index positions.
struct AreaSlots {
    int first;   // first slot
    int count;   // slots of the area on the meter
    int sorted;  // slots the record index sorts and the scan report walks
    int listed;  // slots the statistics list shows
};

struct ModelLayout {
    int recordSize;
    int slotCount;  // slots of all three areas, the size of the record index
    AreaSlots areas[kAreaCount];

    const AreaSlots& area(Area a) const { return areas[static_cast<int>(a)]; }
    std::size_t offset(int slot) const { return std::size_t(slot) * recordSize; }
};

inline constexpr ModelLayout kBrenaLayout{
    384, 1360, {{0, 864, 864, 864}, {864, 368, 368, 368}, {1232, 128, 128, 128}}};
// Of the 128 monthly slots of a Vesko-Orla the window sorts 121 and lists 120.
inline constexpr ModelLayout kOrlaLayout{
    256, 2048, {{0, 1536, 1536, 1536}, {1536, 384, 384, 384}, {1920, 128, 121, 120}}};

// Vesko-Brena layout for Model::None too: an empty window is treated as a Vesko-Brena one.
inline const ModelLayout& LayoutOf(Model model) {
    return model == Model::Orla ? kOrlaLayout : kBrenaLayout;
}

std::string_view ModelName(Model model);       // "Vesko-Brena", "Vesko-Orla"
std::string_view ModelExtension(Model model);  // ".Brena", ".Orla"

}  // namespace quorlex
