#include "stats/record_index.h"

#include <algorithm>

#include "stats/record_check.h"

namespace quorlex {

namespace {

// A stable sort by key. A ring of records the meter wrote in time order is one run of rising
// keys or two (the newer records before the older ones): merging the two is that sort at a
// fraction of its cost, and where the older run ends below the newer one's start (a full ring)
// moving the older run to the front is.
void SortByKey(RecordIndex::iterator begin, RecordIndex::iterator end) {
    const auto byKey = [](const IndexEntry& a, const IndexEntry& b) { return a.key < b.key; };
    const auto secondRun = std::is_sorted_until(begin, end, byKey);
    if (secondRun == end) return;
    if (!std::is_sorted(secondRun, end, byKey))
        std::stable_sort(begin, end, byKey);
    else if ((end - 1)->key < begin->key)
        std::rotate(begin, secondRun, end);
    else
        std::inplace_merge(begin, secondRun, end, byKey);
}

// One pass over the records of the image, each read once for its key and its validity: the
// pass that opening a file waits for.
template <Model M>
RecordIndex SortedIndex(const StatImage& image) {
    const ModelLayout& layout = LayoutOf(M);
    RecordIndex index(layout.slotCount);
    for (const Area a : {Area::Hourly, Area::Daily, Area::Monthly}) {
        const AreaSlots& area = layout.area(a);
        // Days and months are listed by date alone: the hour of their key is cleared.
        const PackedStamp mask = a == Area::Hourly ? 0xFFFFFFFFu : 0xFFFFFF00u;
        for (int slot = area.first; slot < area.first + area.count; ++slot) {
            const std::uint32_t offset = std::uint32_t(layout.offset(slot));
            const std::uint8_t* record = image.flash.data() + offset;
            const bool sorted = slot < area.first + area.sorted;
            index[slot] = {sorted && !ValidRecordOf<M>(record)
                               ? kInvalidKey
                               : PackStamp(record + SortStampOf(M)) & mask,
                           offset};
        }
        SortByKey(index.begin() + area.first, index.begin() + area.first + area.sorted);
    }
    return index;
}

}  // namespace

RecordIndex ISortStatData(const StatImage& image) {
    switch (image.model) {
        case Model::Brena:
            return SortedIndex<Model::Brena>(image);
        case Model::Orla:
            return SortedIndex<Model::Orla>(image);
        case Model::None:
            break;
    }
    return {};
}

}  // namespace quorlex
