#include "conversions/json_text.h"

#include <gtest/gtest.h>

#include <limits>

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
    EXPECT_EQ(JsonNumber(0.1 + 0.2), "0.30000000000000004");
    EXPECT_EQ(JsonNumber(2.0), "2");
    EXPECT_EQ(JsonNumber(0.1f), "0.1");
    EXPECT_EQ(JsonNumber(std::numeric_limits<double>::quiet_NaN()), "null");
    EXPECT_EQ(JsonNumber(std::numeric_limits<float>::infinity()), "null");
    EXPECT_EQ(JsonArray(std::array<double, 3>{1.5, -0.25, 1e21}), "[1.5,-0.25,1e+21]");
    EXPECT_EQ(JsonArray(std::array<bool, 2>{true, false}), "[true,false]");
    EXPECT_EQ(JsonArray(std::array<int, 2>{3, -4}), "[3,-4]");
}

}  // namespace
}  // namespace quorlex
