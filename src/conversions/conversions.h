// Stateless conversions shared by the acquisition and every part that decodes an image:
// BCD bytes, four-byte stamps (hour, day, month, year), big-endian numbers, scale divisors
// and the number formats of the views and reports.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace quorlex {

// A stamp read from memory as a little-endian 32-bit number: year in the top byte,
// then month, day and hour, all BCD. With the hour byte 0 these compare in calendar order.
using PackedStamp = std::uint32_t;

// Key given to an invalid record by the record index: above every key with a BCD year.
inline constexpr PackedStamp kInvalidKey = 0xA0000000u;

using Date = std::chrono::year_month_day;

// High nibble times ten plus low nibble; the nibbles are not checked (0x1A gives 20).
constexpr std::uint8_t BcdToByte(std::uint8_t bcd) { return (bcd >> 4) * 10 + (bcd & 0x0F); }
constexpr std::uint8_t ByteToBcd(unsigned n) {
    return static_cast<std::uint8_t>((n / 10) * 16 + n % 10);
}

constexpr PackedStamp PackStamp(const std::uint8_t* stamp) {
    return PackedStamp{stamp[0]} | PackedStamp{stamp[1]} << 8 | PackedStamp{stamp[2]} << 16 |
           PackedStamp{stamp[3]} << 24;
}
void UnpackStamp(PackedStamp key, std::uint8_t* stamp);

// Day, month and year bytes of a packed stamp (BCD, as stored).
constexpr std::uint8_t StampDay(PackedStamp key) { return (key >> 8) & 0xFF; }
constexpr std::uint8_t StampMonth(PackedStamp key) { return (key >> 16) & 0xFF; }
constexpr std::uint8_t StampYear(PackedStamp key) { return key >> 24; }

// Writes the byte as two upper-case hexadecimal digits ("%.2X"), which is how a BCD byte
// shows its decimal digits, and returns the place after them.
constexpr char* WriteHexByte(char* out, std::uint8_t byte) {
    // Computed rather than looked up: a table local to this function would be built anew on
    // the stack at every call.
    const auto digit = [](unsigned nibble) {
        return char(nibble < 10 ? '0' + nibble : 'A' + nibble - 10);
    };
    *out++ = digit(byte >> 4);
    *out++ = digit(byte & 0x0F);
    return out;
}

// True when day decodes to 1..31, month to 1..12 and year to below 100.
constexpr bool ValidStampDate(std::uint8_t day, std::uint8_t month, std::uint8_t year) {
    const int d = BcdToByte(day), m = BcdToByte(month), y = BcdToByte(year);
    return d >= 1 && d <= 31 && m >= 1 && m <= 12 && y < 100;
}

// Calendar date of year 2000 + year, month, day; the hour byte is ignored. A stamp that
// is no calendar date (31.02.08, month 13) gives no date instead of failing.
std::optional<Date> StampToDate(PackedStamp key);
// The same date unchecked: not ok() where the stamp is no calendar date.
constexpr Date StampDate(PackedStamp key) {
    return Date{std::chrono::year{2000 + BcdToByte(StampYear(key))},
                std::chrono::month{BcdToByte(StampMonth(key))},
                std::chrono::day{BcdToByte(StampDay(key))}};
}

// Packed stamp of a date with the hour byte 0 (year modulo 100).
PackedStamp DateToKey(Date date);

// Move the day, month and year bytes of a four-byte stamp by one calendar day;
// the hour byte stays. February has 29 days when the two-digit year divides by 4.
void NextDay(std::uint8_t* stamp);
void PrevDay(std::uint8_t* stamp);

void SwapBytes32(std::uint8_t* bytes);

// Big-endian numbers of the meter's memory.
std::uint16_t ReadU16BE(const std::uint8_t* p);
std::int16_t ReadI16BE(const std::uint8_t* p);
std::uint32_t ReadU32BE(const std::uint8_t* p);
float ReadF32BE(const std::uint8_t* p);
void WriteU16BE(std::uint8_t* p, std::uint16_t v);
void WriteU32BE(std::uint8_t* p, std::uint32_t v);
void WriteF32BE(std::uint8_t* p, float v);

// Divisors of a channel's scale code: volume and mass totals, and heat totals.
float VolumeDivisor(std::uint8_t code);
float HeatDivisor(std::uint8_t code);

// A Vesko-Brena counts heat in MWh: its heat totals are divided by this as well as by their
// heat divisor to be shown in Gcal.
inline constexpr double kMWhPerGcal = 1.163;

// As many decimals as fit the width: "123.4560" for width 7. "-----" for a non-number.
std::string FormatDigits(std::uint8_t width, float value);
// Fixed point, 7 significant digits, the given decimals. "-----" for a non-number.
std::string FormatFixed(int decimals, float value);

// "dd.MM.yyyy", the program's short date format.
std::string FormatShortDate(Date date);

}  // namespace quorlex
