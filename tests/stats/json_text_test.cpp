#include "conversions/json_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <random>

#include "case_names.h"

namespace quorlex {
namespace {

struct StringCase {
    const char* name;
    std::string text, json;
};
class JsonStringTest : public ::testing::TestWithParam<StringCase> {};
TEST_P(JsonStringTest, EscapesWhatJsonCannotHoldAsItStands) {
    EXPECT_EQ(JsonString(GetParam().text), GetParam().json);
}
INSTANTIATE_TEST_SUITE_P(
    JsonText, JsonStringTest,
    ::testing::Values(StringCase{"Plain", "Vesko-Orla", "\"Vesko-Orla\""},
                      StringCase{"Cyrillic", "Система", "\"Система\""},
                      StringCase{"QuoteAndBackslash", "a\"b\\c", "\"a\\\"b\\\\c\""},
                      StringCase{"NulAndControls", std::string("\0\x1F\x7F", 3),
                                 "\"\\u0000\\u001f\\u007f\""}),
    testing::RowName);

TEST(JsonText, NumbersAreShortestAndDamagedOnesNull) {
    // This is the shortest form that reads back to the same double, not a rounded one.
    EXPECT_EQ(JsonNumber(0.1 + 0.2), "0.30000000000000004");
    EXPECT_EQ(JsonNumber(2.0), "2");
    // A float is written in its own shortest form, so 0.1f gives "0.1" rather than the longer
    // digits of the same value as a double.
    EXPECT_EQ(JsonNumber(0.1f), "0.1");
    EXPECT_EQ(JsonNumber(std::numeric_limits<double>::quiet_NaN()), "null");
    EXPECT_EQ(JsonNumber(std::numeric_limits<float>::infinity()), "null");
    // The exponent form follows std::to_chars, so 1e21 becomes "1e+21".
    EXPECT_EQ(JsonArray(std::array<double, 3>{1.5, -0.25, 1e21}), "[1.5,-0.25,1e+21]");
    EXPECT_EQ(JsonArray(std::array<bool, 2>{true, false}), "[true,false]");
    EXPECT_EQ(JsonArray(std::array<int, 2>{3, -4}), "[3,-4]");
}

// A number's text must be what std::to_chars writes, whichever way it was made: listings are
// compared byte for byte with earlier ones.
std::string ToChars(double value) {
    // 64 characters are more than the shortest form of any double needs.
    char text[64];
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

struct NumberCase {
    const char* name;
    double value;
};
class JsonNumberTest : public ::testing::TestWithParam<NumberCase> {};
TEST_P(JsonNumberTest, IsWhatToCharsWrites) {
    const double value = GetParam().value;
    EXPECT_EQ(JsonNumber(value), ToChars(value));
    // The negative of each case is checked as well.
    EXPECT_EQ(JsonNumber(-value), ToChars(-value));
}
INSTANTIATE_TEST_SUITE_P(
    JsonText, JsonNumberTest,
    ::testing::Values(NumberCase{"Temperature", 7283 / 100.0}, NumberCase{"Pressure", 62 / 100.0},
                      NumberCase{"Thousandth", 0.001}, NumberCase{"FiveThousandths", 0.005},
                      NumberCase{"BelowAThousandth", 0.0005}, NumberCase{"TenThousandth", 0.0001},
                      NumberCase{"FourPlaces", 1.2345}, NumberCase{"HalfwayToAThousandth", 2.0005},
                      NumberCase{"Hours", 38682528 / 3600.0}, NumberCase{"SmallInteger", 14},
                      NumberCase{"FourZeros", 120000}, NumberCase{"FiveZeros", 100000},
                      NumberCase{"FiveZerosAndMore", 1200000},
                      NumberCase{"ZerosThenAFraction", 100000.5},
                      NumberCase{"JustBelowABillion", 999999999.999}, NumberCase{"ABillion", 1e9},
                      NumberCase{"ABillionAndAThousandth", 1000000000.001},
                      NumberCase{"NextAfterAThousandth", std::nextafter(0.001, 1.0)},
                      NumberCase{"NextBelowATemperature", std::nextafter(72.83, 0.0)},
                      NumberCase{"TotalAndFraction", 59021.0 + double(0.984783411026f)},
                      NumberCase{"Tiny", 5e-324}, NumberCase{"Huge", 1.7976931348623157e308}),
    testing::RowName);

TEST(JsonText, SampledNumbersAreWhatToCharsWrites) {
    // A fixed seed gives the same 600,000 values on every run.
    std::mt19937_64 random(2026);
    std::uniform_int_distribution<std::int64_t> thousandths(-2'000'000'000'000, 2'000'000'000'000);
    int differing = 0;
    for (int i = 0; i < 200'000; ++i) {
        // Decimals of up to three places, the doubles next to them, and any bit pattern.
        const double decimal = double(thousandths(random)) / 1000.0;
        // A neighbour of the decimal, upward on odd steps and downward on even ones.
        const double near = std::nextafter(decimal, i % 2 ? 1e300 : -1e300);
        // Any bit pattern, including NaN and infinity, which the finite check skips.
        const auto any = std::bit_cast<double>(random());
        for (const double value : {decimal, near, any}) {
            // Only the first four differences are reported, but the count goes on, so the final
            // check sees all of them.
            if (std::isfinite(value) && JsonNumber(value) != ToChars(value) && ++differing < 5)
                ADD_FAILURE() << ToChars(value) << " written as " << JsonNumber(value);
        }
    }
    EXPECT_EQ(differing, 0);
}

}  // namespace
}  // namespace quorlex
