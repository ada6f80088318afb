/*
 * Builds the technical information grid and a scheme picture per system from a meter's timer
 * memory. DecodeTechInfo first fills every labelled row with its label, the system number in row 0
 * and "---" elsewhere, then reads the serial number for the caption. For each counted system it
 * hands a Column writer to the Vesko-Brena or Vesko-Orla filler. The Vesko-Brena filler reads
 * per-system channel masks and per-channel settings. The Vesko-Orla filler reads a per-system
 * block of 0-based channel numbers and derives Gmin and Gmax from a flow setting and byte factors.
 */
#include "stats/tech_info.h"

#include <iterator>

#include "conversions/conversions.h"
#include "stats/memory_reader.h"
#include "stats/timer_layout.h"

namespace quorlex {

namespace {

// Indexed by row: row 0 holds system numbers, rows 1 to 5 the per-system fields, then three groups
// of five flow rows (Gmin, Gmax, Fmax, Kv, Ду) at rows 6, 11 and 16.
constexpr const char* kLabels[] = {"Система", "Тип",   "Каналы G", "Каналы T", "Каналы P", "dTmin",
                                   "Gmin1",   "Gmax1", "Fmax1",    "Kv1",      "Ду1, мм",  "Gmin2",
                                   "Gmax2",   "Fmax2", "Kv2",      "Ду2, мм",  "Gmin3",    "Gmax3",
                                   "Fmax3",   "Kv3",   "Ду3, мм"};

// Rows of the first flow position; every further position lies 5 rows lower.
enum FlowRow { kRowGmin = 6, kRowGmax = 7, kRowFmax = 8, kRowKv = 9, kRowDu = 10, kFlowRows = 5 };
enum Row { kRowType = 1, kRowFlows = 2, kRowTemps = 3, kRowPresses = 4, kRowDTmin = 5 };
// DecodeTechInfo indexes kLabels by every row below this count, so it must equal the number of
// labels.
constexpr int kLabelledRows = 21;

// Vesko-Orla pictures by type code; codes past the table have no scheme.
constexpr int kOrlaPictures[] = {9, 13, 6, 0, 1, 8, 10, 11, 2, kNoScheme, 4, 7, 12};
// A Vesko-Brena type 9 shows picture 19; types below 9 are their own picture number.
constexpr std::uint8_t kBrenaTemperatureType = 9;
constexpr int kBrenaTemperaturePicture = 19;

// Writes a cell of column s; rows past the grid (a fourth or fifth channel) are not kept.
class Column {
public:
    Column(TextGrid& grid, int s) : grid_(grid), s_(std::size_t(s)) {}
    void set(int row, std::string text) {
        // Writes to rows at or past kTechRows are dropped, so a position beyond the grid is
        // silently lost.
        if (row < kTechRows) grid_.cells[std::size_t(row)][s_] = std::move(text);
    }

private:
    TextGrid& grid_;
    std::size_t s_;
};

// "1 3 " for mask 0x05: each set bit's channel number followed by a blank.
std::string MaskChannels(std::uint8_t mask) {
    std::string text;
    for (int bit = 0; bit < 8; ++bit)
        if (mask & (1u << bit)) text += std::to_string(bit + 1) + " ";
    return text;
}

void FillBrenaSystem(const MemoryReader& t, int s, Column column) {
    using namespace brena_timer;
    const std::size_t k = std::size_t(s - 1);
    const std::uint8_t flowMask = t.byte(kFlowMask + k);
    column.set(kRowFlows, MaskChannels(flowMask));
    column.set(kRowTemps, MaskChannels(t.byte(kTempMask + k)));
    column.set(kRowPresses, MaskChannels(t.byte(kPressMask + k)));
    column.set(kRowDTmin, FormatFixed(2, t.f32(kDTmin + 4 * k)));

    // The factor row is Kv when this byte is nonzero, else Fmax; the row not chosen keeps its
    // "---".
    const bool showKv = t.byte(kMarkMaskB) != 0;
    const bool markedFlowMeters = t.byte(kFlowMeterFlag) == 3;
    int position = 0;
    for (std::size_t j = 0; j < 8; ++j) {
        if (!(flowMask & (1u << j))) continue;
        // Position counts set bits, skipped channels included: mask 0x0A (bits 1 and 3) gives
        // bases 0 and 5, so Gmin lands in rows 6 and 11.
        const int base = kFlowRows * position++;
        // A mask bit past the meter's flow channels names settings that do not exist; its
        // offsets would read other settings.
        if (j >= std::size_t(kFlowChannels)) continue;
        column.set(base + kRowGmin, FormatFixed(3, t.f32(kGminSetting + 4 * j)));
        column.set(base + kRowGmax, FormatFixed(3, t.f32(kGmaxSetting + 4 * j)));
        column.set(base + kRowDu, std::to_string(t.u16(kNominalDiameter + 2 * j)));
        const int factorRow = base + (showKv ? kRowKv : kRowFmax);
        // With the flag at 3, channels 1 and 2 show "---" in the factor row instead of a value.
        if (markedFlowMeters && j <= 1)
            column.set(factorRow, "---");
        else if (showKv)
            column.set(factorRow, FormatDigits(3, t.f32(kKv + 4 * j)));
        else
            column.set(factorRow, FormatFixed(2, t.f32(kFmax + 4 * j)));
    }
}

void FillOrlaSystem(const MemoryReader& t, std::size_t block, OrlaChannelCounts counts,
                    Column column) {
    using namespace orla_timer;
    std::string flows, temps, presses;
    // Block bytes hold 0-based channel numbers, shown one higher: bytes 0 and 2 print "1 3 ".
    for (int k = 0; k < counts.flow; ++k)
        flows += std::to_string(t.byte(block + kBlockFlow + k) + 1) + " ";
    for (int k = 0; k < counts.tempPress; ++k) {
        temps += std::to_string(t.byte(block + kBlockTemp + k) + 1) + " ";
        presses += std::to_string(t.byte(block + kBlockPress + k) + 1) + " ";
    }
    column.set(kRowFlows, flows);
    column.set(kRowTemps, temps);
    column.set(kRowPresses, presses);
    column.set(kRowDTmin, std::to_string(t.byte(block + kBlockDTmin)));

    // At most three positions are filled, one for each labelled group of flow rows.
    for (int position = 0; position < counts.flow && position < 3; ++position) {
        const std::size_t m = t.byte(block + kBlockFlow + position);  // 0-based channel
        // A channel past the meter's four has no settings: its offsets would read others.
        if (m >= std::size_t(kFlowChannels)) continue;
        const int base = kFlowRows * position;
        const double setting = t.f32(kFlowSetting + 4 * m);
        // Computed in double and rounded to float once: setting 100 with lower factor 20 gives
        // 100·20·0.0005 = 1.000, and upper factor 50 gives Gmax 50.000.
        column.set(base + kRowGmin,
                   FormatFixed(3, float(setting * t.byte(kLowerFactor + m) * 0.0005)));
        column.set(base + kRowGmax,
                   FormatFixed(3, float(setting * t.byte(kUpperFactor + m) * 0.01)));
        column.set(base + kRowDu, std::to_string(Du_Orla(t.at(0), int(m) + 1)));
        // Only channels 3 and 4 keep an Fmax and a Kv.
        if (m < 2) continue;
        // The Kv and Fmax tables hold channels 3 and 4 only, hence the index m − 2; a select byte
        // of 1 shows Kv, any other value Fmax.
        if (t.byte(kKvSelect) == 1)
            column.set(base + kRowKv, FormatFixed(3, t.f32(kKv + 4 * (m - 2))));
        else
            column.set(base + kRowFmax, FormatFixed(3, t.f32(kFmax + 4 * (m - 2))));
    }
}

}  // namespace

// Vesko-Orla type 0 gives picture 9 and type 9 or 13 and above give kNoScheme; a Vesko-Brena type
// 4 gives 4, type 10 kNoScheme.
int SchemePicture(Model model, std::uint8_t type) {
    if (model == Model::Orla)
        return type < std::size(kOrlaPictures) ? kOrlaPictures[type] : kNoScheme;
    if (type == kBrenaTemperatureType) return kBrenaTemperaturePicture;
    return type < kBrenaTemperatureType ? type : kNoScheme;
}

TechInfo DecodeTechInfo(const std::uint8_t* timer, Model model,
                        const std::vector<std::string>& typeNames) {
    const MemoryReader t(timer);
    const bool orla = model == Model::Orla;

    TechInfo info;
    TextGrid& grid = info.grid;
    grid.cells = FilledCells(kTechRows, kTechColumns, "");
    for (int row = 0; row < kLabelledRows; ++row) {
        grid.cells[row][0] = kLabels[row];
        for (int s = 1; s < kTechColumns; ++s)
            grid.cells[row][s] = row == 0 ? std::to_string(s) : "---";
    }
    const std::uint32_t serial =
        t.u32(orla ? orla_timer::kSerialNumber : brena_timer::kSerialNumber);
    grid.caption = "Техническая информация - прибор № " + std::to_string(serial);

    // The first byte counts the systems on both models; a count past the model's systems
    // means a meter without systems.
    const int count = t.byte(brena_timer::kSystemCount);
    const int limit = orla ? orla_timer::kSystemLimit : brena_timer::kSystemLimit;
    if (count < 1 || count > limit) return info;
    for (int s = 1; s <= count; ++s) {
        // Computed for both models but read only for a Vesko-Orla: each system owns a fixed-size
        // block after kSystemBlocks.
        const std::size_t block =
            orla_timer::kSystemBlocks + orla_timer::kSystemBlockSize * std::size_t(s - 1);
        const std::uint8_t type = orla ? t.byte(block + orla_timer::kBlockType)
                                       : t.byte(brena_timer::kType + std::size_t(s - 1));
        info.pictures[std::size_t(s - 1)] = SchemePicture(model, type);
        const Column column(grid, s);
        grid.cells[kRowType][std::size_t(s)] = TypeName(typeNames, type);
        if (orla)
            FillOrlaSystem(t, block, OrlaTypeChannels(type), column);
        else
            FillBrenaSystem(t, s, column);
    }
    return info;
}

}  // namespace quorlex
