/*
 * Decodes one archive record for one system of either meter model into DecodedValues, and tests
 * records by their checksum and stamp. DecodeRecord checks the model, system number, index
 * position and the system's active flag, then pairs the record with the index entry before it when
 * that entry lies inside the same area. The model's decoder reads totals, temperatures, pressures
 * and time counters through the channel numbers in the system's SystemInfo, and builds the
 * twelve-character flag text. An offset whose record would not fit in the flash region gives 0,
 * false or a default block, never a read.
 */
#include "stats/record.h"

#include <limits>
#include <optional>

#include "stats/memory_reader.h"
#include "stats/record_check.h"
#include "stats/record_layout.h"
#include "stats/timer_layout.h"

namespace quorlex {

namespace {

// Time counters are divided by this to give hours.
constexpr double kSecondsPerHour = 3600.0;
// A channel mask has eight bits; a Vesko-Brena record holds totals of six flow channels.
constexpr int kMaskChannels = 8;

using RecordReader = MemoryReader;

// The current record and, inside the area, the one before it in time order.
struct RecordPair {
    RecordReader current;
    std::optional<RecordReader> previous;
};

// Value and increment of one total: the first record of an area counts from zero.
void SetTotal(const RecordPair& pair, std::size_t intField, std::size_t floatField, int number,
              double divisor, double& value, double& increment) {
    // Totals are scaled before subtracting: previous 100.5 and current 102.25 give an increment of
    // 1.75. Without a previous record the increment equals the total.
    value = pair.current.total(intField, floatField, number) / divisor;
    increment = pair.previous ? value - pair.previous->total(intField, floatField, number) / divisor
                              : value;
}

// A counter that went back (the meter was reset) counts its increment from zero.
double CounterIncrement(std::uint32_t current, std::optional<std::uint32_t> previous) {
    // Unsigned subtraction would wrap when the counter went back, so the current value is taken
    // whole: previous 7200 and current 3600 give 1 hour; previous 3600 and current 10800 give 2
    // hours.
    const std::uint32_t q = previous.value_or(0);
    return (q <= current ? current - q : current) / kSecondsPerHour;
}

void SetTimes(const RecordPair& pair, int counter, std::size_t field, DecodedValues& v) {
    const std::uint32_t current = pair.current.u32(field);
    v.timeTotal[counter] = current / kSecondsPerHour;
    v.timeInc[counter] = CounterIncrement(
        current, pair.previous ? std::optional(pair.previous->u32(field)) : std::nullopt);
}

void SetSystemTimes(const RecordPair& pair, const std::size_t (&fields)[5], int system,
                    DecodedValues& v) {
    // Field i fills counter kTnar + i, so the five fields map to kTnar, kTmin, kTmax, kTdt and
    // kTtn in that order. Each field is an array of one 4-byte counter per system.
    for (int i = 0; i < 5; ++i) SetTimes(pair, kTnar + i, fields[i] + 4 * (system - 1), v);
}

// Too few hours counted in the record's period: the meter did not measure all of it.
bool ShortOfTime(const DecodedValues& v, int areaBase) {
    // Both layouts start the hourly area at position 0, so a base of 0 means an hourly record,
    // which needs 0.999 hours. A daily or monthly record needs 23.99. kTtn is not counted.
    const double counted = v.timeInc[kTnar] + v.timeInc[kTmin] + v.timeInc[kTmax] + v.timeInc[kTdt];
    return counted < (areaBase == 0 ? 0.999 : 23.99);
}

char Flag(bool on) { return on ? '1' : '0'; }
bool Bit(unsigned value, int bit) { return value & (1u << bit); }

std::string BrenaFlags(std::uint8_t b, bool shortOfTime) {
    // Characters 0..7 copy bits 0..7. Character 8 is set by any of bits 5..7 or by short time, 9
    // by bit 4, 10 by bits 2..3 and 11 by bits 0..1.
    std::string flags(12, '0');
    for (int bit = 0; bit < 8; ++bit) flags[bit] = Flag(Bit(b, bit));
    flags[8] = Flag((b & 0xE0) || shortOfTime);
    flags[9] = Flag(Bit(b, 4));
    flags[10] = Flag(b & 0x0C);
    flags[11] = Flag(b & 0x03);
    return flags;
}

std::string OrlaFlags(std::uint8_t b, std::uint16_t w, bool shortOfTime) {
    std::string flags(12, '0');
    // Characters 0..5 take bits 0, 1, 3, 4, 2 and 5 in that order. Characters 6 and 7 stay '0'.
    // Character 8 comes from the error word and not from the byte.
    constexpr int kBitOfChar[6] = {0, 1, 3, 4, 2, 5};
    for (int i = 0; i < 6; ++i) flags[i] = Flag(Bit(b, kBitOfChar[i]));
    flags[8] = Flag((w & 0x81FF) || shortOfTime);
    flags[9] = Flag(Bit(b, 6));
    flags[10] = Flag(b & 0x38);
    flags[11] = Flag(b & 0x07);
    return flags;
}

void DecodeBrena(const StatImage& image, const SystemInfo& sys, const RecordPair& pair, int system,
                 int areaBase, DecodedValues& v) {
    using namespace brena_record;
    const RecordReader& r = pair.current;
    for (int k = 0; k < kChannelSlots; ++k) {
        const int d = sys.flowChannels[k];
        // Empty positions (0) and channel numbers beyond the meter's flow channels are skipped,
        // and their values stay zero.
        if (d < 1 || d > brena_timer::kFlowChannels) continue;
        // The previous record is scaled by the current record's code, as the meter does.
        const std::uint8_t code = r.byte(kScaleCode + d - 1);
        const double heatDivisor = double(HeatDivisor(code)) * kMWhPerGcal;
        const double volumeDivisor = VolumeDivisor(code);
        SetTotal(pair, kHeatInt, kHeatFloat, d, heatDivisor, v.heat[k], v.heatInc[k]);
        SetTotal(pair, kMassInt, kMassFloat, d, volumeDivisor, v.mass[k], v.massInc[k]);
        SetTotal(pair, kVolumeInt, kVolumeFloat, d, volumeDivisor, v.volume[k], v.volumeInc[k]);
    }

    // Channels beyond those the record measures are programmed constants of the meter.
    const std::uint8_t* timer = image.timer.data();
    // A channel number in 1..kRecordTemps is read from the record. One above that, up to 8, is
    // read from the timer's programmed constants, indexed by the same channel number. 0 or above 8
    // leaves zero. Pressures follow the same rule.
    for (int k = 0; k < kChannelSlots; ++k) {
        const int e = sys.tempChannels[k];
        if (e >= 1 && e <= kRecordTemps)
            v.temp[k] = r.f32(kTemp + 4 * (e - 1));
        else if (e > kRecordTemps && e <= kMaskChannels)
            v.temp[k] = ReadF32BE(timer + brena_timer::kProgrammedTemp + 4 * (e - 1));
        const int g = sys.pressChannels[k];
        if (g >= 1 && g <= kRecordPresses)
            v.press[k] = r.f32(kPress + 4 * (g - 1));
        else if (g > kRecordPresses && g <= kMaskChannels)
            v.press[k] = ReadF32BE(timer + brena_timer::kProgrammedPress + 4 * (g - 1));
    }

    SetTimes(pair, kTrab, kOperatingTime, v);
    SetSystemTimes(pair, kSystemTimes, system, v);
    v.flagsText = BrenaFlags(r.byte(kErrorByte + system - 1), ShortOfTime(v, areaBase));
}

void DecodeOrla(const SystemInfo& sys, const RecordPair& pair, int system, int areaBase,
                DecodedValues& v) {
    using namespace orla_record;
    const RecordReader& r = pair.current;
    // Vesko-Orla heat is one total per system, not per channel, so only heat[0] is filled. A
    // divisor of 1.0 keeps the stored units.
    SetTotal(pair, kHeatInt, kHeatFloat, system, 1.0, v.heat[0], v.heatInc[0]);

    const OrlaChannelCounts counts = OrlaTypeChannels(sys.type);
    for (int k = 0; k < counts.flow && k < kChannelSlots; ++k) {
        const int d = sys.flowChannels[k];
        if (d < 1 || d > kChannels) continue;
        SetTotal(pair, kMassInt, kMassFloat, d, 1.0, v.mass[k], v.massInc[k]);
        SetTotal(pair, kVolumeInt, kVolumeFloat, d, 1.0, v.volume[k], v.volumeInc[k]);
    }
    // Each system has three temperatures and three pressures. A temperature is a signed 16-bit
    // value in hundredths (6523 gives 65.23). A pressure is one byte in hundredths (60 gives
    // 0.60).
    for (int k = 0; k < counts.tempPress && k < 3; ++k) {
        v.temp[k] = r.i16(kTemp + 6 * (system - 1) + 2 * k) / 100.0;
        v.press[k] = r.byte(kPress + 3 * (system - 1) + k) / 100.0;
    }

    SetSystemTimes(pair, kSystemTimes, system, v);
    v.flagsText = OrlaFlags(r.byte(kErrorByte + system - 1), r.u16(kErrorWord + 2 * (system - 1)),
                            ShortOfTime(v, areaBase));
}

bool RecordInFlash(const StatImage& image, std::size_t offset) {
    const std::size_t size = LayoutOf(image.model).recordSize;
    // The whole record must fit. For a Vesko-Orla record (256 bytes) the last allowed offset is
    // 524288 - 256 = 524032.
    return offset <= kFlashSize - size;
}

}  // namespace

std::uint8_t RecordSum(const StatImage& image, std::size_t offset) {
    if (!RecordInFlash(image, offset)) return 0;
    const std::uint8_t* record = image.flash.data() + offset;
    // Model::None is summed with the Vesko-Brena rule, which matches the layout RecordInFlash
    // used.
    return image.model == Model::Orla ? RecordSumOf<Model::Orla>(record)
                                      : RecordSumOf<Model::Brena>(record);
}

bool ValidCS(const StatImage& image, std::size_t offset) {
    if (!RecordInFlash(image, offset)) return false;
    const std::uint8_t* record = image.flash.data() + offset;
    return image.model == Model::Orla ? ValidCSOf<Model::Orla>(record)
                                      : ValidCSOf<Model::Brena>(record);
}

bool ValidRecord(const StatImage& image, std::size_t offset) {
    if (!RecordInFlash(image, offset)) return false;
    const std::uint8_t* record = image.flash.data() + offset;
    return image.model == Model::Orla ? ValidRecordOf<Model::Orla>(record)
                                      : ValidRecordOf<Model::Brena>(record);
}

DecodedValues DecodeRecord(const StatImage& image, const DevInfo& info, const RecordIndex& index,
                           int position, int system, int areaBase) {
    DecodedValues v;
    const int systemLimit =
        image.model == Model::Orla ? orla_timer::kSystemLimit : brena_timer::kSystemLimit;
    // The system limit depends on the model, so system 5 of a Vesko-Orla decodes to a default
    // block even if info holds data for it.
    if (image.model == Model::None || system < 1 || system > systemLimit) return v;
    if (position < 0 || std::size_t(position) >= index.size()) return v;
    const SystemInfo& sys = info.system(system);
    if (!sys.active) return v;

    const std::uint32_t offset = index[position].offset;
    if (!RecordInFlash(image, offset)) return v;
    RecordPair pair{RecordReader(image.flash.data() + offset), std::nullopt};
    // Only a record after the area's first one gets a previous record. The second test keeps index
    // position -1 from being read.
    if (position > areaBase && position > 0) {
        const std::uint32_t previous = index[position - 1].offset;
        if (RecordInFlash(image, previous))
            pair.previous = RecordReader(image.flash.data() + previous);
    }

    if (image.model == Model::Orla)
        DecodeOrla(sys, pair, system, areaBase, v);
    else
        DecodeBrena(image, sys, pair, system, areaBase, v);
    return v;
}

void ForgetIncrements(DecodedValues& values) {
    // Every increment array, including the time counters, becomes NaN. Totals, temperatures and
    // pressures are kept.
    constexpr double kUnknown = std::numeric_limits<double>::quiet_NaN();
    for (auto* increments : {&values.heatInc, &values.massInc, &values.volumeInc})
        increments->fill(kUnknown);
    values.timeInc.fill(kUnknown);
}

}  // namespace quorlex
