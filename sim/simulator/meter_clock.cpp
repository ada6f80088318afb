/*
 * Lets a meter's clock run on. The constructor reads the BCD clock fields from memory once.
 * TimerByte and InternalByte then answer reads of those addresses with the start time plus the
 * elapsed simulator time, encoded as BCD. Brena keeps all six fields together in timer memory.
 * Orla takes seconds, minutes and hours from internal memory and day, month and year from timer
 * memory, and it also answers the hour at the timer byte just before the date. An invalid start
 * leaves start_ empty, and every lookup then returns nothing.
 */
#include "simulator/meter_clock.h"

#include "conversions/conversions.h"
#include "stats/timer_layout.h"

namespace quorlex {

namespace {

using namespace std::chrono;

// Vesko-Orla: the hour before the date in the timer memory, and where in its internal memory
// the reading takes the copy of seconds, minutes and hours from.
constexpr std::uint32_t kOrlaTimerHour = orla_timer::kClockDate - 1;
constexpr std::uint32_t kOrlaInternalFrom = 16;
// Each field keeps its distance from kInternalCopy in the timer layout, moved so that it counts
// from kOrlaInternalFrom in internal memory.
constexpr std::uint32_t kOrlaSeconds =
    kOrlaInternalFrom + (orla_timer::kClockSeconds - orla_timer::kInternalCopy);
constexpr std::uint32_t kOrlaMinutes =
    kOrlaInternalFrom + (orla_timer::kClockMinutes - orla_timer::kInternalCopy);
constexpr std::uint32_t kOrlaHours =
    kOrlaInternalFrom + (orla_timer::kClockHours - orla_timer::kInternalCopy);

std::uint8_t Field(const std::vector<std::uint8_t>& memory, std::size_t at) {
    // A field past the end of memory reads as 0. A day or month of 0 then fails date.ok(), and the
    // clock stands.
    return at < memory.size() ? BcdToByte(memory[at]) : 0;
}

// The time of BCD fields; nothing when they are no calendar time of the years 2000 to 2099.
std::optional<sys_seconds> TimeOf(int second, int minute, int hour, int day, int month, int year) {
    // The year is two digits added to 2000. A year such as 99 still forms a valid date, so year >
    // 99 is checked separately.
    const year_month_day date{std::chrono::year{2000 + year}, std::chrono::month(unsigned(month)),
                              std::chrono::day(unsigned(day))};
    // Day 31 with month 2, hour 24 or second 60 all give nothing.
    if (!date.ok() || year > 99 || hour > 23 || minute > 59 || second > 59) return std::nullopt;
    return sys_days(date) + hours(hour) + minutes(minute) + seconds(second);
}

}  // namespace

MeterClock::MeterClock(const fixtures::MeterMemory& memory, SimTime started)
    : model_(memory.model), started_(started) {
    const auto& t = memory.timer;
    if (model_ == Model::Orla) {
        const std::size_t date = orla_timer::kClockDate;
        start_ = TimeOf(Field(memory.internal, kOrlaSeconds), Field(memory.internal, kOrlaMinutes),
                        Field(memory.internal, kOrlaHours), Field(t, date), Field(t, date + 1),
                        Field(t, date + 2));
    } else {
        const std::size_t at = brena_timer::kClock;
        start_ = TimeOf(Field(t, at), Field(t, at + 1), Field(t, at + 2), Field(t, at + 3),
                        Field(t, at + 4), Field(t, at + 5));
    }
}

MeterClock::Fields MeterClock::At(SimTime now) const {
    // start_ is only dereferenced after the callers have checked it. Elapsed time is cut to whole
    // seconds.
    const sys_seconds time = *start_ + duration_cast<seconds>(now - started_);
    const sys_days day = floor<days>(time);
    const year_month_day date(day);
    // Hours, minutes and seconds since midnight of that day.
    const hh_mm_ss<seconds> clock(time - day);
    return {ByteToBcd(unsigned(clock.seconds().count())),
            ByteToBcd(unsigned(clock.minutes().count())),
            ByteToBcd(unsigned(clock.hours().count())),
            ByteToBcd(unsigned(date.day())),
            ByteToBcd(unsigned(date.month())),
            ByteToBcd(unsigned(int(date.year()) % 100))};
}

std::optional<std::uint8_t> MeterClock::TimerByte(std::uint32_t address, SimTime now) const {
    if (!start_) return std::nullopt;
    if (model_ == Model::Orla) {
        // The Orla timer window is four bytes starting one before the date. Address kClockDate
        // gives index 1, the day.
        if (address < kOrlaTimerHour || address > orla_timer::kClockDate + 2) return std::nullopt;
        const Fields f = At(now);
        const std::uint8_t bytes[4] = {f.hour, f.day, f.month, f.year};
        return bytes[address - kOrlaTimerHour];
    }
    // The Brena window is the six bytes from kClock on, seconds first.
    if (address < brena_timer::kClock || address > brena_timer::kClock + 5) return std::nullopt;
    const Fields f = At(now);
    const std::uint8_t bytes[6] = {f.second, f.minute, f.hour, f.day, f.month, f.year};
    return bytes[address - brena_timer::kClock];
}

std::optional<std::uint8_t> MeterClock::InternalByte(std::uint32_t address, SimTime now) const {
    // Only Orla keeps clock fields in internal memory.
    if (!start_ || model_ != Model::Orla) return std::nullopt;
    if (address == kOrlaSeconds) return At(now).second;
    if (address == kOrlaMinutes) return At(now).minute;
    if (address == kOrlaHours) return At(now).hour;
    return std::nullopt;
}

}  // namespace quorlex
