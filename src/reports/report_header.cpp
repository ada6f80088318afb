// The heading that every report writes into rows 1 to 11 of the data sheet.
#include <cmath>

#include "reports/report_designations.h"
#include "reports/report_parts.h"
#include "reports/timer_values.h"
#include "stats/cp1251.h"

namespace quorlex {

namespace {

constexpr std::string_view kProgramText = "Quorlex v2.14";
constexpr std::string_view kFlowMeterSuffix = " + Расходомер";

// Where the flow-meter constants lie in the timer region.
namespace brena_places {
constexpr std::size_t kFlowMeterMark = 1776;  // 3: the internal memory carries the mark
constexpr std::uint8_t kMarkSet = 3;
constexpr std::size_t kKv = 208;    // float, + 4 (channel - 1)
constexpr std::size_t kFmax = 260;  // float, + 4 (channel - 1)
}  // namespace brena_places

namespace orla_places {
constexpr std::size_t kShowKv = 1;  // 1: Kv rather than Fmax
constexpr std::size_t kKv = 224;    // float, + 4 channel; channels 3 and 4 only
constexpr std::size_t kFmax = 216;  // float, + 4 channel; channels 3 and 4 only
}  // namespace orla_places

// The meter's 16 version bytes up to the first NUL, in UTF-8.
std::string VersionCell(const std::string& versionText) {
    return Cp1251ToUtf8(std::string_view(versionText).substr(0, versionText.find('\0')));
}

std::optional<std::string> SystemName(const AppSettings& settings, Model model,
                                      const SystemInfo& sys) {
    const std::vector<std::string> names = SystemTypeNames(settings, model);
    if (sys.type >= names.size()) return std::nullopt;
    std::string name = names[sys.type];
    if (model != Model::Orla && sys.linkedSystem != 0) name += kFlowMeterSuffix;
    return name;
}

// Kv (column I) or Fmax in thousands (column V) of the channel of flow position n; a
// Vesko-Orla keeps them for channels 3 and 4 only, a Vesko-Brena with the flow-meter mark
// for channels from 3 on.
void WriteFlowConstant(ValueBlock& block, const StatImage& image, const SystemInfo& sys, int n) {
    const int c = sys.flowChannels[n];
    const int row = 2 + n;
    const TimerValues timer(image);
    bool showKv = false;
    std::size_t kv = 0, fmax = 0;
    if (image.model == Model::Orla) {
        if (c < 3) return;
        showKv = timer.byte(orla_places::kShowKv) == 1;
        kv = orla_places::kKv + 4 * c;
        fmax = orla_places::kFmax + 4 * c;
    } else {
        // An empty position has no channel whose constants could be shown.
        if (c < 1) return;
        if (timer.byte(brena_places::kFlowMeterMark) == brena_places::kMarkSet && c < 3) return;
        showKv = sys.channelMarks[n];
        kv = brena_places::kKv + 4 * (c - 1);
        fmax = brena_places::kFmax + 4 * (c - 1);
    }
    if (showKv)
        block.Set(row, Column("I"), Number(timer.f32(kv)));
    else
        block.Set(row, Column("V"), Number(timer.f32(fmax) / 1000.0));
}

}  // namespace

CellValue Measured(double value, std::string_view dash) {
    if (!std::isfinite(value) || std::fabs(value) <= kNearZero) return std::string(dash);
    return value;
}

CellValue Number(double value) {
    if (!std::isfinite(value)) return std::string("---");
    return value;
}

void WriteHeader(ValueBlock& block, const ReportJob& job, const AppSettings& settings,
                 std::string_view modelText) {
    const Model model = job.image().model;
    const DevInfo& info = job.devInfo();
    const SystemInfo& sys = info.system(job.system);

    block.Set("B1", std::string(modelText));
    block.Set("B2", std::int64_t(info.serialNumber));
    if (const auto name = SystemName(settings, model, sys)) block.Set("B3", *name);
    block.Set("B4", std::int64_t(job.system));
    if (const auto formula = HeatFormula(model, sys.type)) block.Set("B5", std::string(*formula));
    block.Set("B6", VersionCell(info.versionText));
    for (const DesignationColumn& column : DesignationColumns(model))
        if (const auto text = Designation(column, sys.type))
            block.Set(column.cell, std::string(*text));

    block.Set("A10", std::string(kProgramText));
    block.Set("B10", settings.abonent);
    block.Set("B11", settings.address);

    for (int n = 0; n < kFlowLimitSlots; ++n) {
        const int row = 2 + n;
        block.Set(row, Column("F"), std::int64_t(sys.du[n]));
        block.Set(row, Column("G"), Number(sys.gmin[n]));
        block.Set(row, Column("H"), Number(sys.gmax[n]));
        WriteFlowConstant(block, job.image(), sys, n);
    }
}

}  // namespace quorlex
