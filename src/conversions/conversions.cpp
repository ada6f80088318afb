/*
 * Byte-level helpers for meter data: packed date stamps and their day steps, big-endian reads and
 * writes of integers and floats, divisors chosen by a unit code, and text formatting of readings.
 * A key holds its stamp bytes from lowest to highest, and the day steps use bytes 1 to 3 as the
 * BCD day, month and two-digit year.
 */
#include "conversions/conversions.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace quorlex {

namespace {

// With two-digit years, every year divisible by 4 counts as leap, including 00.
int MonthLength(int month, int year) {
    static constexpr int kLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && year % 4 == 0) return 29;
    if (month < 1 || month > 12) return 31;  // a damaged month byte: no calendar applies
    return kLengths[month - 1];
}

}  // namespace

void UnpackStamp(PackedStamp key, std::uint8_t* stamp) {
    // Byte 0 of the stamp is the lowest byte of the key.
    for (int i = 0; i < 4; ++i) stamp[i] = (key >> (8 * i)) & 0xFF;
}

std::optional<Date> StampToDate(PackedStamp key) {
    const Date date = StampDate(key);
    // A date that fails ok(), such as day 31 in February, gives nullopt.
    if (!date.ok()) return std::nullopt;
    return date;
}

PackedStamp DateToKey(Date date) {
    // Only the last two digits of the year are kept; adding 100 keeps the remainder of a negative
    // year in 0..99, so year -1 gives 99. Byte 0 of the key stays zero.
    const unsigned year = static_cast<unsigned>(static_cast<int>(date.year()) % 100 + 100) % 100;
    return PackedStamp{ByteToBcd(year)} << 24 |
           PackedStamp{ByteToBcd(unsigned(date.month()))} << 16 |
           PackedStamp{ByteToBcd(unsigned(date.day()))} << 8;
}

void NextDay(std::uint8_t* stamp) {
    int d = BcdToByte(stamp[1]), m = BcdToByte(stamp[2]), y = BcdToByte(stamp[3]);
    // On the last day of a month the step wraps: 28.02.23 becomes 01.03.23, and 31.12.99 becomes
    // 01.01.00.
    if (d == MonthLength(m, y)) {
        d = 1;
        if (m == 12) {
            m = 1;
            y = y == 99 ? 0 : y + 1;
        } else {
            ++m;
        }
    } else {
        ++d;
    }
    stamp[1] = ByteToBcd(d);
    stamp[2] = ByteToBcd(m);
    stamp[3] = ByteToBcd(y);
}

void PrevDay(std::uint8_t* stamp) {
    int d = BcdToByte(stamp[1]), m = BcdToByte(stamp[2]), y = BcdToByte(stamp[3]);
    if (d == 1) {
        // Stepping back into February stays in the same year, so that year decides between 28 and
        // 29 days: 01.03.24 becomes 29.02.24.
        const int leapYear = y;  // the leap rule is taken from the year before the step
        if (m == 1) {
            m = 12;
            y = y == 0 ? 99 : y - 1;
        } else {
            --m;
        }
        d = MonthLength(m, leapYear);
    } else {
        --d;
    }
    stamp[1] = ByteToBcd(d);
    stamp[2] = ByteToBcd(m);
    stamp[3] = ByteToBcd(y);
}

void SwapBytes32(std::uint8_t* bytes) {
    std::swap(bytes[0], bytes[3]);
    std::swap(bytes[1], bytes[2]);
}

std::uint16_t ReadU16BE(const std::uint8_t* p) { return std::uint16_t(p[0] << 8 | p[1]); }
// The unsigned value is reinterpreted, so 0xFFFF reads as -1.
std::int16_t ReadI16BE(const std::uint8_t* p) { return static_cast<std::int16_t>(ReadU16BE(p)); }
std::uint32_t ReadU32BE(const std::uint8_t* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}
// The four big-endian bytes are taken as the float's bit pattern.
float ReadF32BE(const std::uint8_t* p) { return std::bit_cast<float>(ReadU32BE(p)); }

void WriteU16BE(std::uint8_t* p, std::uint16_t v) {
    p[0] = v >> 8;
    p[1] = v & 0xFF;
}
void WriteU32BE(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = (v >> (24 - 8 * i)) & 0xFF;
}
void WriteF32BE(std::uint8_t* p, float v) { WriteU32BE(p, std::bit_cast<std::uint32_t>(v)); }

// Codes 3, 4 and 5 give 10, 100 and 1000; any other code gives 1.
float VolumeDivisor(std::uint8_t code) {
    switch (code) {
        case 3:
            return 10.0f;
        case 4:
            return 100.0f;
        case 5:
            return 1000.0f;
        default:
            return 1.0f;
    }
}

// Codes 2 to 6 give 10 up to 100000; any other code gives 1.
float HeatDivisor(std::uint8_t code) {
    switch (code) {
        case 2:
            return 10.0f;
        case 3:
            return 100.0f;
        case 4:
            return 1000.0f;
        case 5:
            return 10000.0f;
        case 6:
            return 100000.0f;
        default:
            return 1.0f;
    }
}

std::string FormatDigits(std::uint8_t width, float value) {
    if (!std::isfinite(value)) return "-----";
    // Integer digits as "###########." shows them: no leading zero, so 0.4 gives ".".
    char integer[64];
    std::snprintf(integer, sizeof integer, "%.0f", std::round(double(value)));
    std::string s = integer;
    if (s == "0" || s == "-0") s = value < 0 ? "-" : "";
    // For width 8 and 123.456, s is "123", so decimals = 8 - 4 + 1 = 5 and the result is
    // "123.45600".
    const int decimals = std::max(int(width) - int(s.size() + 1) + 1, 0);
    // A wide field asks for up to 255 decimals: size the text instead of cutting it.
    std::string out(std::snprintf(nullptr, 0, "%.*f", decimals, double(value)), '\0');
    // The size + 1 lets snprintf write its terminator into the string's own end slot.
    std::snprintf(out.data(), out.size() + 1, "%.*f", decimals, double(value));
    return out;
}

std::string FormatFixed(int decimals, float value) {
    if (!std::isfinite(value)) return "-----";
    // Decimals are clamped to 0..18.
    if (decimals < 0) decimals = 0;
    if (decimals > 18) decimals = 18;
    // Round to the 7 significant digits of the precision first, then lay out the decimals.
    char digits[64];
    // For 1234.5678f, "%.6e" gives 1.234568e+03; strtod turns that back into 1234.568, and 2
    // decimals then print "1234.57".
    std::snprintf(digits, sizeof digits, "%.6e", double(value));
    const double rounded = std::strtod(digits, nullptr);
    // Once the rounded value has more integer digits than the 7 kept, as 12345678 does, the
    // scientific text is returned.
    if (std::fabs(rounded) >= 1e7) return digits;  // wider than the precision: scientific
    char out[64];
    std::snprintf(out, sizeof out, "%.*f", decimals, rounded);
    return out;
}

std::string FormatShortDate(Date date) {
    char out[16];
    // The day and the month take two digits each and the year takes four.
    std::snprintf(out, sizeof out, "%02u.%02u.%04d", unsigned(date.day()), unsigned(date.month()),
                  int(date.year()));
    return out;
}

}  // namespace quorlex
