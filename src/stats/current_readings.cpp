/*
 * Turns a copy of the meter's timer region into the table of current readings: each row has a
 * label from kLabels in column 0, and columns 1 on hold one system each. GetDevInfo, run on an
 * image made from the timer bytes, tells which systems are active and which channels they use; the
 * Orla and Brena branches then fill each active system's column from their own timer offsets.
 * Every read goes through Timer, and a cell that is not filled keeps "---".
 */
#include "stats/current_readings.h"

#include <algorithm>
#include <cstdio>

#include "conversions/conversions.h"
#include "stats/dev_info.h"
#include "stats/stat_image.h"
#include "stats/timer_layout.h"

namespace quorlex {

namespace {

// The order of the labels fixes the row numbers in Row.
constexpr const char* kLabels[kCurrentRows] = {
    "Система",  "Тип",       "Дата",      "Время",     "Q, Гкал",   "M1, тонн", "M2, тонн",
    "M3, тонн", "T1, град.", "T2, град.", "T3, град.", "P1, МПа",   "P2, МПа",  "P3, МПа",
    "Tнар, ч",  "Tmax, ч",   "Tmin, ч",   "Tdt, ч",    "Tтех.н, ч", "G1, т/ч",  "G2, т/ч",
    "G3, т/ч",  "V1, м3",    "V2, м3",    "V3, м3"};

// Each value is the first row of its group: mass, temperature, pressure, flow and volume have
// three rows each, the counters five.
enum Row {
    kType = 1,
    kDate = 2,
    kTime = 3,
    kHeat = 4,
    kMass = 5,
    kTemp = 8,
    kPress = 11,
    kCounters = 14,
    kFlow = 19,
    kVolume = 22,
};

// Reads of the timer region that stay inside it whatever a damaged configuration names.
class Timer {
public:
    explicit Timer(const std::uint8_t* bytes) : bytes_(bytes) {}
    // A four-byte value must lie wholly inside the timer region; reads at other offsets give 0.
    bool has(std::size_t offset) const { return offset + 4 <= kTimerSize; }
    float f32(std::size_t offset) const { return has(offset) ? ReadF32BE(bytes_ + offset) : 0; }
    std::uint32_t u32(std::size_t offset) const {
        return has(offset) ? ReadU32BE(bytes_ + offset) : 0;
    }
    std::uint8_t byte(std::size_t offset) const { return offset < kTimerSize ? bytes_[offset] : 0; }
    // A running total: float part plus integer part.
    double total(std::size_t floatAt, std::size_t intAt) const {
        // Float part 0.25 and integer part 1200 give 1200.25.
        return double(f32(floatAt)) + double(u32(intAt));
    }

private:
    const std::uint8_t* bytes_;
};

// Each byte shows as its two nibbles: 0x15, 0x03, 0x24 with '.' give "15.03.24".
std::string Digits(std::uint8_t a, std::uint8_t b, std::uint8_t c, char separator) {
    char out[16];
    std::snprintf(out, sizeof out, "%d%d%c%d%d%c%d%d", a >> 4, a & 15, separator, b >> 4, b & 15,
                  separator, c >> 4, c & 15);
    return out;
}

// Totals have three decimals and measured values two.
std::string Total(double value) { return FormatFixed(3, float(value)); }
std::string Measured(float value) { return FormatFixed(2, value); }

using Cells = std::vector<std::vector<std::string>>;

void FillBrenaSystem(const Timer& t, const SystemInfo& system, int column, Cells& cells) {
    namespace at = brena_timer;
    for (int k = 0; k < 3; ++k) {
        // A mask bit past the meter's six flow channels has no current values: its offsets
        // would read the totals of other channels.
        const int c = system.flowChannels[k];
        // Channel numbers are 1-based; 0 or one past the meter's channels leaves the cell at
        // "---".
        if (c < 1 || c > at::kFlowChannels) continue;
        const std::size_t j = std::size_t(c - 1);
        // One scale byte per channel picks the divisors for both the volume and the heat of that
        // channel.
        const std::uint8_t scale = t.byte(at::kScaleCode + j);
        const double volumeDivisor = VolumeDivisor(scale);
        // Heat comes only from the first channel of the system, and not for systems of type 5.
        if (k == 0 && system.type != 5) {
            // The heat divisor includes kMWhPerGcal so that the value matches the row labelled "Q,
            // Гкал".
            const double heatDivisor = double(HeatDivisor(scale)) * kMWhPerGcal;
            cells[kHeat][column] =
                Total(t.total(at::kHeatFloat + 4 * j, at::kHeatInt + 4 * j) / heatDivisor);
        }
        cells[kMass + k][column] =
            Total(t.total(at::kMassFloat + 4 * j, at::kMassInt + 4 * j) / volumeDivisor);
        cells[kFlow + k][column] = Measured(t.f32(at::kCurrentFlow + 4 * j));
        cells[kVolume + k][column] =
            Total(t.total(at::kVolumeFloat + 4 * j, at::kVolumeInt + 4 * j) / volumeDivisor);
    }
    for (int k = 0; k < 3; ++k) {
        if (const int e = system.tempChannels[k]; e != 0) {
            const std::size_t i = std::size_t(e - 1);
            // Channel numbers up to kCurrentTempChannels read the current values, higher ones the
            // programmed values, both indexed by the channel number less one.
            cells[kTemp + k][column] = Measured(t.f32(std::size_t(e) <= at::kCurrentTempChannels
                                                          ? at::kCurrentTemp + 4 * i
                                                          : at::kProgrammedTemp + 4 * i));
        }
        if (const int g = system.pressChannels[k]; g != 0) {
            const std::size_t i = std::size_t(g - 1);
            cells[kPress + k][column] = Measured(t.f32(std::size_t(g) <= at::kCurrentPressChannels
                                                           ? at::kCurrentPress + 4 * i
                                                           : at::kProgrammedPress + 4 * i));
        }
    }
}

void FillOrlaSystem(const Timer& t, const SystemInfo& system, int number, Cells& cells) {
    namespace at = orla_timer;
    // Orla keeps heat and the current values per system, indexed by the system number less one.
    const std::size_t s = std::size_t(number - 1);
    cells[kHeat][number] = Total(t.total(at::kHeatFloat + 4 * s, at::kHeatInt + 4 * s));
    const OrlaChannelCounts counts = OrlaTypeChannels(system.type);
    for (int k = 0; k < 3; ++k) {
        // The first flow row is always filled; further rows only while k is below the type's flow
        // count: a count of 2 fills rows 0 and 1.
        if (k > 0 && counts.flow <= k) break;
        // A channel number beyond the meter's four flow channels has no current totals.
        const int c = system.flowChannels[k];
        if (c >= 1 && c <= orla_timer::kFlowChannels) {
            const std::size_t j = std::size_t(c - 1);
            cells[kMass + k][number] = Total(t.total(at::kMassFloat + 4 * j, at::kMassInt + 4 * j));
            cells[kVolume + k][number] =
                Total(t.total(at::kVolumeFloat + 4 * j, at::kVolumeInt + 4 * j));
        }
        // Current flow is read from the system's block of kSystemValues bytes, whether or not the
        // channel number passed the check above.
        cells[kFlow + k][number] =
            Measured(t.f32(at::kSystemFlows + at::kSystemValues * s + 4 * std::size_t(k)));
    }
    for (int k = 0; k < 3; ++k) {
        // Temperatures and pressures stop the same way, at the type's count of temperature and
        // pressure channels.
        if (k > 0 && counts.tempPress <= k) break;
        cells[kTemp + k][number] =
            Measured(t.f32(at::kSystemTemps + at::kSystemValues * s + 4 * std::size_t(k)));
        cells[kPress + k][number] =
            Measured(t.f32(at::kSystemPresses + at::kSystemValues * s + 4 * std::size_t(k)));
    }
}

}  // namespace

CurrentReadings DecodeCurrentReadings(const std::uint8_t* timer, Model model,
                                      const std::vector<std::string>& typeNames) {
    // The image carries only the timer and the model, which is what GetDevInfo is given here;
    // timer must hold at least kTimerSize bytes.
    StatImage image;
    std::copy_n(timer, kTimerSize, image.timer.begin());
    image.model = model;
    const DevInfo info = GetDevInfo(image, false);
    const Timer t(timer);
    const bool orla = model == Model::Orla;

    CurrentReadings readings;
    readings.cells = FilledCells(kCurrentRows, kCurrentColumns, "---");
    Cells& cells = readings.cells;
    // Row 0 gives each system column its number.
    for (int row = 0; row < kCurrentRows; ++row) cells[row][0] = kLabels[row];
    for (int column = 1; column < kCurrentColumns; ++column)
        cells[0][column] = std::to_string(column);
    readings.caption = std::string("Текущие показания - ") + std::string(ModelName(model)) + " № " +
                       std::to_string(info.serialNumber);
    if (orla) {
        namespace at = orla_timer;
        // The Orla clock keeps its three date bytes in a row and the time in separate fields.
        cells[kDate][1] = Digits(t.byte(at::kClockDate), t.byte(at::kClockDate + 1),
                                 t.byte(at::kClockDate + 2), '.');
        cells[kTime][1] = Digits(t.byte(at::kClockHours), t.byte(at::kClockMinutes),
                                 t.byte(at::kClockSeconds), ':');
    } else {
        using brena_timer::kClock;
        cells[kDate][1] = Digits(t.byte(kClock + 3), t.byte(kClock + 4), t.byte(kClock + 5), '.');
        // The Brena clock starts with seconds, so the time is read backwards from kClock and the
        // date from kClock + 3.
        cells[kTime][1] = Digits(t.byte(kClock + 2), t.byte(kClock + 1), t.byte(kClock), ':');
    }

    // Five counters per system, each system's set 4 bytes further: system 3 reads counters[i] + 8.
    const std::size_t* counters = orla ? orla_timer::kCounters : brena_timer::kCounters;
    for (int number = 1; number <= kMaxSystems; ++number) {
        const SystemInfo& system = info.system(number);
        if (!system.active) continue;
        cells[kType][number] = TypeName(typeNames, system.type);
        if (orla) {
            FillOrlaSystem(t, system, number, cells);
        } else {
            FillBrenaSystem(t, system, number, cells);
        }
        for (int i = 0; i < 5; ++i)
            cells[kCounters + i][number] =
                FormatCounter(t.u32(counters[i] + 4 * std::size_t(number - 1)));
    }
    return readings;
}

}  // namespace quorlex
