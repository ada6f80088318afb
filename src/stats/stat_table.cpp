#include "stats/stat_table.h"

#include <cstdio>

#include "conversions/conversions.h"
#include "stats/memory_reader.h"
#include "stats/record.h"
#include "stats/record_layout.h"
#include "stats/timer_layout.h"

namespace quorlex {

namespace {

const std::vector<std::string> kBrenaHeadings = {
    "№ п/п", "Дата/время", "V, m3", "M, тонн", "Q, Гкал.", "t, град.", "P, МПа", "G, тонн/ч",
    "Tраб.", "Tнар.",      "Tmin",  "Tmax",    "Tdt",      "Tтн",      "Ошибки", "TestCS"};

const std::vector<std::string> kOrlaHeadings = {
    "№ п/п",     "Дата/время", "V, m3",   "M, тонн", "Q, Гкал.", "t1, град.", "t2, град.",
    "t3, град.", "P1, МПа",    "P2, МПа", "P3, МПа", "G",        "Tраб.",     "Tнар.",
    "Tmin",      "Tmax",       "Tdt",     "Tтн",     "Ошибки",   "Tкр.",      "TestCS"};

// The width that the measured values and totals are printed to.
constexpr std::uint8_t kValueWidth = 7;

std::string Value(double value) { return FormatDigits(kValueWidth, float(value)); }

std::string Hex(const char* format, unsigned a, unsigned b) {
    char out[32];
    std::snprintf(out, sizeof out, format, a, b);
    return out;
}

// One slot of the area and the slot before it, for the elapsed times of the counters.
class SlotPair : public MemoryReader {
public:
    SlotPair(const std::uint8_t* record, const std::uint8_t* previous)
        : MemoryReader(record), previous_(previous) {}

    // A counter's seconds since the slot before; a counter that went back shows its value.
    std::string elapsed(std::size_t offset) const {
        const std::uint32_t c = u32(offset);
        const std::uint32_t p = previous_ ? ReadU32BE(previous_ + offset) : 0;
        return FormatCounter(c >= p ? c - p : c);
    }
    // The record stamp as stored: year/month/day hour:00.
    std::string stamp() const {
        char out[32];
        std::snprintf(out, sizeof out, "%.2X/%.2X/%.2X %.2X:00", unsigned(byte(3)),
                      unsigned(byte(2)), unsigned(byte(1)), unsigned(byte(0)));
        return out;
    }

private:
    const std::uint8_t* previous_;  // nullptr in the first slot of the area
};

std::vector<std::string> BrenaRow(const SlotPair& r, int s, std::uint8_t sum) {
    using namespace brena_record;
    const std::size_t k = std::size_t(s - 1);
    const std::uint8_t scale = r.byte(kScaleCode + k);
    const double volumeDivisor = VolumeDivisor(scale);
    const double heatDivisor = double(HeatDivisor(scale)) * kMWhPerGcal;
    std::vector<std::string> row = {
        "",
        r.stamp(),
        Value(r.total(kVolumeInt, kVolumeFloat, s) / volumeDivisor),
        Value(r.total(kMassInt, kMassFloat, s) / volumeDivisor),
        Value(r.total(kHeatInt, kHeatFloat, s) / heatDivisor),
        Value(r.f32(kTemp + 4 * k)),
        Value(r.f32(kPress + 4 * k)),
        Value(r.f32(kFlowRate + 4 * k)),
        r.elapsed(kOperatingTime),
    };
    for (const std::size_t counter : kSystemTimes) row.push_back(r.elapsed(counter + 4 * k));
    row.push_back(std::to_string(r.byte(kErrorByte + k)));
    row.push_back(std::to_string(sum));
    return row;
}

std::vector<std::string> OrlaRow(const SlotPair& r, int s, std::uint8_t sum,
                                 const StatImage& image) {
    using namespace orla_record;
    const std::size_t k = std::size_t(s - 1);
    std::vector<std::string> row = {
        "",
        r.stamp(),
        Value(r.total(kVolumeInt, kVolumeFloat, s)),
        Value(r.total(kMassInt, kMassFloat, s)),
        Value(r.total(kHeatInt, kHeatFloat, s)),
    };
    // Temperatures are signed hundredths, as the record decoding reads them: a reading below
    // zero shows as one, not as 655 degrees.
    for (std::size_t i = 0; i < 3; ++i) row.push_back(Value(r.i16(kTemp + 6 * k + 2 * i) / 100.0f));
    for (std::size_t i = 0; i < 3; ++i) row.push_back(Value(r.byte(kPress + 3 * k + i) / 100.0f));
    const float flowSetting = ReadF32BE(image.timer.data() + orla_timer::kFlowSetting + 4 * k);
    // In double, so that the value is rounded to single precision once, when it is shown.
    row.push_back(Value(r.u16(kRawFlow + 2 * k) * double(flowSetting) / 1000.0));
    row.push_back(r.elapsed(kOperatingTime));
    for (const std::size_t counter : kSystemTimes) row.push_back(r.elapsed(counter + 4 * k));
    row.push_back(Hex("%.4X  %.2X", r.u16(kErrorWord + 2 * k), r.byte(kErrorByte + k)));
    row.push_back(std::to_string(static_cast<std::int8_t>(r.byte(kTkr))));
    // A good record sums to 0xFF: one more makes it 0, as on a Vesko-Brena.
    row.push_back(std::to_string(std::uint8_t(sum + 1)));
    return row;
}

}  // namespace

int StatTableIndexCount(Model model) {
    return model == Model::Orla ? orla_timer::kSystemLimit : brena_timer::kSystemLimit;
}

TextGrid StatTable(const StatImage& image, Area area, int index) {
    const bool orla = image.model == Model::Orla;
    const ModelLayout& layout = LayoutOf(image.model);
    const AreaSlots& slots = layout.area(area);

    TextGrid table;
    table.caption = "Статистические данные";
    table.cells.reserve(std::size_t(slots.listed) + 1);
    table.cells.push_back(orla ? kOrlaHeadings : kBrenaHeadings);
    for (int w = 0; w < slots.listed; ++w) {
        const std::size_t offset = layout.offset(slots.first + w);
        const SlotPair pair(
            image.flash.data() + offset,
            w > 0 ? image.flash.data() + layout.offset(slots.first + w - 1) : nullptr);
        const std::uint8_t sum = RecordSum(image, offset);
        std::vector<std::string> row =
            orla ? OrlaRow(pair, index, sum, image) : BrenaRow(pair, index, sum);
        row[0] = std::to_string(w + 1);
        table.cells.push_back(std::move(row));
    }
    return table;
}

}  // namespace quorlex
