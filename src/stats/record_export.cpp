/*
 * Builds the record exports: a heading with the model, serial number, data type, system and used
 * positions, then rows decoded from the record index. ExportOfSelection decodes each slot of the
 * window's selected period that has a position, using that period's system and area base.
 * VisitAreaRows walks the sorted part of the type's area, skips entries keyed kInvalidKey and
 * decodes each with the area's first position as base. ExportOfArea collects what that walk
 * visits, and DecodeRow is the step all of them share.
 */
#include "stats/record_export.h"

#include <algorithm>

namespace quorlex {

namespace {

RecordsExport Heading(Model model, const DevInfo& info, DataType type, int system) {
    RecordsExport out;
    out.model = model;
    out.serialNumber = info.serialNumber;
    out.type = type;
    out.system = system;
    out.used = PositionsOf(info, model, system);
    return out;
}

}  // namespace

RecordRow DecodeRow(const StatImage& image, const DevInfo& info, const RecordIndex& index,
                    int position, int system, int areaBase) {
    RecordRow row;
    row.position = position;
    // A row has a previous record only past its area's base: with base 100, position 100 gets
    // false and 101 gets true.
    row.hasPrevious = position > areaBase && position > 0;
    row.values = DecodeRecord(image, info, index, position, system, areaBase);
    // An out-of-range position returns here, with offset, key and stamp left at zero.
    if (position < 0 || std::size_t(position) >= index.size()) return row;
    row.offset = index[position].offset;
    row.key = index[position].key;
    // The four stamp bytes are copied only when they lie wholly inside the flash region; otherwise
    // the stamp stays all zero.
    if (std::size_t(row.offset) + row.stamp.size() <= image.flash.size())
        std::copy_n(image.flash.begin() + row.offset, row.stamp.size(), row.stamp.begin());
    return row;
}

RecordsExport ExportOfSelection(const StatWindowModel& window) {
    const SelectedPeriod period = SelectPeriod(window);
    RecordsExport out = Heading(window.model(), window.devInfo(), period.type, period.system);
    for (const PeriodSlot& slot : period.parts) {
        // Slots without a position are skipped, so rows can be fewer than the period's parts.
        if (!slot.position) continue;
        out.rows.push_back(DecodeRow(window.image(), window.devInfo(), window.recordIndex(),
                                     *slot.position, period.system, period.areaBase));
    }
    return out;
}

void VisitAreaRows(const StatImage& image, const DevInfo& info, const RecordIndex& index,
                   DataType type, int system, const std::function<void(const RecordRow&)>& visit) {
    const AreaSlots& area = LayoutOf(image.model).area(AreaOf(type));
    // The clamp keeps the walk inside the index when the index is shorter than the area's sorted
    // part.
    const int end = std::min(area.first + area.sorted, int(index.size()));
    for (int pos = area.first; pos < end; ++pos) {
        if (index[pos].key == kInvalidKey) continue;
        visit(DecodeRow(image, info, index, pos, system, area.first));
    }
}

RecordsExport ExportOfArea(const StatImage& image, const DevInfo& info, const RecordIndex& index,
                           DataType type, int system) {
    RecordsExport out = Heading(image.model, info, type, system);
    VisitAreaRows(image, info, index, type, system,
                  [&out](const RecordRow& row) { out.rows.push_back(row); });
    return out;
}

}  // namespace quorlex
