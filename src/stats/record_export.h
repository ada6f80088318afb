// Decoded records as the exports write them: the statistics window's selected period, or the
// whole sorted part of an area as `quorlex-cli records` lists it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "stats/period_slots.h"
#include "stats/record.h"
#include "stats/used_positions.h"

namespace quorlex {

struct RecordRow {
    int position = 0;                     // in the record index
    std::uint32_t offset = 0;             // of the record in the flash region
    PackedStamp key = 0;                  // its sort key: the period the record closes
    std::array<std::uint8_t, 4> stamp{};  // record stamp as stored: hour, day, month, year
    // Increments count from the record before; the first record of an area has none, and
    // decoding gives its totals as its increments.
    bool hasPrevious = false;
    DecodedValues values;
};

struct RecordsExport {
    Model model = Model::None;
    std::uint32_t serialNumber = 0;
    DataType type = DataType::Daily;
    int system = 1;
    UsedPositions used;
    std::vector<RecordRow> rows;
};

// The record at an index position decoded for the system; the area base as for DecodeRecord.
RecordRow DecodeRow(const StatImage& image, const DevInfo& info, const RecordIndex& index,
                    int position, int system, int areaBase);

// The records of the window's selected period and system, in period order.
RecordsExport ExportOfSelection(const StatWindowModel& window);

// Every valid entry of the sorted part of the data type's area, in index order, decoded
// with the area's first position as area base: handed to visit one by one (a listing of an
// area streams them), or collected.
void VisitAreaRows(const StatImage& image, const DevInfo& info, const RecordIndex& index,
                   DataType type, int system, const std::function<void(const RecordRow&)>& visit);
RecordsExport ExportOfArea(const StatImage& image, const DevInfo& info, const RecordIndex& index,
                           DataType type, int system);

}  // namespace quorlex
