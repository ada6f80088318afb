#include "stats/record_index.h"

#include <algorithm>

#include "stats/record_layout.h"

namespace quorlex {

namespace {

PackedStamp SortKey(const StatImage& image, std::size_t offset) {
    const std::size_t stamp =
        image.model == Model::Orla ? orla_record::kSortStamp : brena_record::kSortStamp;
    return PackStamp(image.flash.data() + offset + stamp);
}

// A stable sort by key. A ring of records the meter wrote in time order is one run of rising
// keys or two (the newer records before the older ones): merging the two is that sort at a
// fraction of its cost.
void SortByKey(RecordIndex::iterator begin, RecordIndex::iterator end) {
    const auto byKey = [](const IndexEntry& a, const IndexEntry& b) { return a.key < b.key; };
    const auto secondRun = std::is_sorted_until(begin, end, byKey);
    if (secondRun == end) return;
    if (std::is_sorted(secondRun, end, byKey))
        std::inplace_merge(begin, secondRun, end, byKey);
    else
        std::stable_sort(begin, end, byKey);
}

}  // namespace

RecordIndex ISortStatData(const StatImage& image) {
    if (image.model == Model::None) return {};
    const ModelLayout& layout = LayoutOf(image.model);
    RecordIndex index(layout.slotCount);
    for (int n = 0; n < layout.slotCount; ++n) index[n] = {0, std::uint32_t(layout.offset(n))};

    for (const Area a : {Area::Hourly, Area::Daily, Area::Monthly}) {
        const AreaSlots& area = layout.area(a);
        // Days and months are listed by date alone: the hour of their key is cleared.
        const PackedStamp mask = a == Area::Hourly ? 0xFFFFFFFFu : 0xFFFFFF00u;
        const auto begin = index.begin() + area.first;
        for (auto it = begin; it != begin + area.count; ++it)
            it->key = SortKey(image, it->offset) & mask;
        for (auto it = begin; it != begin + area.sorted; ++it)
            if (!ValidRecord(image, it->offset)) it->key = kInvalidKey;
        SortByKey(begin, begin + area.sorted);
    }
    return index;
}

}  // namespace quorlex
