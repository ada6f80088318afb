/*
 * Checks the two conversions between UTF-8 and Windows-1251. Each parameter row pairs a UTF-8 text
 * with its code-page bytes and runs through both directions, so a row fails if either conversion
 * disagrees. Further tests push every non-zero byte through a decode and a re-encode. Others feed
 * the encoder characters the code page has no byte for, cut-off and broken sequences, and a
 * four-byte character, expecting one question mark for each character that cannot be written.
 */
#include <gtest/gtest.h>

#include "case_names.h"
#include "shell/utf8_to_cp1251.h"
#include "stats/cp1251.h"

namespace quorlex {
namespace {

struct CodecCase {
    const char* name;
    std::string utf8;
    std::string cp1251;
};

class Cp1251Codec : public ::testing::TestWithParam<CodecCase> {};

TEST_P(Cp1251Codec, EncodesAndDecodes) {
    EXPECT_EQ(Utf8ToCp1251(GetParam().utf8), GetParam().cp1251);
    EXPECT_EQ(Cp1251ToUtf8(GetParam().cp1251), GetParam().utf8);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Cp1251Codec,
    ::testing::Values(CodecCase{"AsciiUnchanged", "COM1=9600", "COM1=9600"},
                      CodecCase{"CyrillicWord", "Абонент", "\xC0\xE1\xEE\xED\xE5\xED\xF2"},
                      CodecCase{"LastLetters", "яЯ", "\xFF\xDF"},
                      CodecCase{"YoAndNumeroSign", "Ёё№", "\xA8\xB8\xB9"},
                      CodecCase{
                          "GuillemetsDashAndDegree", "«Тупиковая ГВС» — 5 °C",
                          "\xAB\xD2\xF3\xEF\xE8\xEA\xEE\xE2\xE0\xFF \xC3\xC2\xD1\xBB \x97 5 \xB0"
                          "C"},
                      CodecCase{"UkrainianGheAndEuro", "Ґґ€", "\xA5\xB4\x88"}),
    testing::RowName);

TEST(Cp1251, EveryByteSurvivesARoundTrip) {
    std::string all;
    // Byte 0 is left out, so the string holds the 255 raw values from 1 up. char(b) stores the
    // same bit pattern whether char is signed or not.
    for (int b = 1; b < 256; ++b) all += char(b);
    EXPECT_EQ(Utf8ToCp1251(Cp1251ToUtf8(all)), all);
}

TEST(Cp1251, WhatTheCodePageLacksBecomesAQuestionMark) {
    EXPECT_EQ(Utf8ToCp1251("日本"), "??");
    EXPECT_EQ(Utf8ToCp1251("ä"), "?");
    EXPECT_EQ(Utf8ToCp1251("a\xD0"), "a?");  // cut short
    // The stray lead byte costs one question mark. The 0x41 after it is not taken as its follower
    // and comes out as A.
    EXPECT_EQ(Utf8ToCp1251("\xD0\x41"
                           "b"),
              "?Ab");  // a lead byte without its follower
    EXPECT_EQ(Utf8ToCp1251("\xFF"), "?");
    // A four-byte sequence also gives a single question mark, not one for each byte.
    EXPECT_EQ(Utf8ToCp1251("😀"), "?");
}

}  // namespace
}  // namespace quorlex
