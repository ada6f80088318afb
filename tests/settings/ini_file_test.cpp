// The settings file format: value rules, case-insensitive names, Windows-1251 on disk, and
// writes that keep everything else in place.
#include "shell/ini_file.h"

#include <gtest/gtest.h>

#include "case_names.h"
#include "temp_folder.h"

namespace quorlex {
namespace {

// Each test gets its own temporary folder from TempFolderTest, and File() names the settings file
// inside it. Ini() builds a new IniFile on that path at every call, so a test may read through a
// fresh object after writing raw bytes.
class IniFileTest : public testing::TempFolderTest {
protected:
    std::filesystem::path File() const { return folder_ / "Quorlex.ini"; }
    IniFile Ini() const { return IniFile(File()); }
};

// Every read returns the caller's default when the file is absent. The last check shows that
// reading leaves no file behind.
TEST_F(IniFileTest, MissingFileReadsDefaultsAndIsNotCreatedByReading) {
    const IniFile ini = Ini();
    EXPECT_EQ(ini.ReadInteger("Settings", "ComPort", 1), 1);
    EXPECT_TRUE(ini.ReadBool("Modem", "Tone", true));
    EXPECT_EQ(ini.ReadString("Reports", "Abonent", " "), " ");
    EXPECT_TRUE(ini.ReadKeys("Ports").empty());
    EXPECT_FALSE(std::filesystem::exists(File()));
}

TEST_F(IniFileTest, FirstWriteCreatesTheFileAndItsFolder) {
    // Neither folder above the file exists yet, so the first write must create both. The expected
    // bytes show that a new file uses CRLF line ends.
    IniFile ini(folder_ / "config" / "quorlex" / "Quorlex.ini");
    ASSERT_TRUE(ini.WriteInteger("Settings", "ComPort", 3));
    EXPECT_EQ(ReadRaw(ini.path()), "[Settings]\r\nComPort=3\r\n");
    EXPECT_EQ(ini.ReadInteger("Settings", "ComPort", 1), 3);
}

struct IntegerCase {
    const char* name;
    const char* stored;
    int expected;  // with the default 77
};

// Combines the temp-folder fixture with a parameter, so each row writes and reads its own file.
class IniIntegers : public IniFileTest, public ::testing::WithParamInterface<IntegerCase> {};

TEST_P(IniIntegers, FollowTheNumberRules) {
    // The stored text goes straight after "Value=", so blanks and quotes in a row reach the parser
    // unchanged.
    WriteRaw(File(), std::string("[Settings]\r\nValue=") + GetParam().stored + "\r\n");
    EXPECT_EQ(Ini().ReadInteger("Settings", "Value", 77), GetParam().expected);
}

// Rows that expect 77 are rejected and fall back to the default. 0xFFFFFFFF reads as -1 because
// hex is taken as 32 bits and then seen as a signed int. Decimal text beyond 2147483647 and hex
// beyond 32 bits are rejected instead.
INSTANTIATE_TEST_SUITE_P(
    Values, IniIntegers,
    ::testing::Values(
        IntegerCase{"Decimal", "16", 16}, IntegerCase{"Hex", "0x10", 16},
        IntegerCase{"HexCapitalXMixedDigits", "0X1f", 31}, IntegerCase{"Negative", "-5", -5},
        IntegerCase{"SpacesAround", "  42  ", 42}, IntegerCase{"Quoted", "\"7\"", 7},
        IntegerCase{"Hex32BitsAllOnes", "0xFFFFFFFF", -1},
        IntegerCase{"LargestInt", "2147483647", 2147483647}, IntegerCase{"Word", "yes", 77},
        IntegerCase{"Empty", "", 77}, IntegerCase{"TrailingLetters", "12abc", 77},
        IntegerCase{"HexWithoutDigits", "0x", 77}, IntegerCase{"HexBadDigit", "0xG1", 77},
        IntegerCase{"HexBeyond32Bits", "0x123456789", 77},
        IntegerCase{"BeyondLargestInt", "2147483648", 77}, IntegerCase{"PlusSign", "+5", 77},
        IntegerCase{"Fraction", "1.5", 77}, IntegerCase{"SpaceAfterMinus", "- 5", 77}),
    testing::RowName);

// D=yes is not a number, so ReadBool returns whichever default it is given, as the two D checks
// show. Any nonzero number counts as true, 5 and -1 included.
TEST_F(IniFileTest, BoolsAreIntegers) {
    WriteRaw(File(), "[S]\nA=1\nB=0\nC=5\nD=yes\nE=-1\n");
    const IniFile ini = Ini();
    EXPECT_TRUE(ini.ReadBool("S", "A", false));
    EXPECT_FALSE(ini.ReadBool("S", "B", true));
    EXPECT_TRUE(ini.ReadBool("S", "C", false));
    EXPECT_FALSE(ini.ReadBool("S", "D", false));
    EXPECT_TRUE(ini.ReadBool("S", "D", true));
    EXPECT_TRUE(ini.ReadBool("S", "E", false));
    EXPECT_FALSE(ini.ReadBool("S", "Missing", false));
}

// The file spells the first section and key in lower case, and the second section and its key are
// Cyrillic in the code page. Lookups in upper case still find both, so case folding covers the
// code page's Cyrillic letters as well as ASCII.
TEST_F(IniFileTest, NamesCompareWithoutCase) {
    WriteRaw(File(),
             "[settings]\r\ncomport = 7\r\n[\xCE\xF2\xF7\xB8\xF2\xFB]\r\n\xC8\xEC\xFF=x\r\n");
    IniFile ini = Ini();
    EXPECT_EQ(ini.ReadInteger("SETTINGS", "ComPort", 1), 7);
    EXPECT_EQ(ini.ReadString("ОТЧЁТЫ", "ИМЯ", ""), "x");
    // The write replaces the line in place and keeps the section header as found. The key is
    // written with the caller's spelling, COMPORT, and the blanks around '=' are dropped.
    ASSERT_TRUE(ini.WriteInteger("Settings", "COMPORT", 9));
    EXPECT_EQ(ReadRaw(File()),
              "[settings]\r\nCOMPORT=9\r\n[\xCE\xF2\xF7\xB8\xF2\xFB]\r\n\xC8\xEC\xFF=x\r\n");
}

TEST_F(IniFileTest, RussianTextIsWindows1251OnDisk) {
    IniFile ini = Ini();
    // The UTF-8 value is saved as Windows-1251 bytes and turned back into UTF-8 on reading.
    ASSERT_TRUE(ini.WriteString("Reports", "Abonent", "Ёлка №5"));
    EXPECT_EQ(ReadRaw(File()),
              "[Reports]\r\nAbonent=\xA8\xEB\xEA\xE0 \xB9"
              "5\r\n");
    EXPECT_EQ(ini.ReadString("Reports", "Abonent", ""), "Ёлка №5");
    // A file written elsewhere in the code page reads as Russian.
    WriteRaw(File(), "[Reports]\r\nAddress=\xF3\xEB. \xCB\xE5\xED\xE8\xED\xE0, 1\r\n");
    EXPECT_EQ(ini.ReadString("Reports", "Address", ""), "ул. Ленина, 1");
}

TEST_F(IniFileTest, StringsLoseSurroundingBlanksAndOnePairOfQuotes) {
    // Blanks around a value are trimmed before one pair of surrounding quotes is removed. So B
    // keeps its inner blanks and C keeps its inner pair. Only the first '=' splits key from value,
    // as E shows.
    WriteRaw(File(), "[S]\nA=  two words  \nB=\" padded \"\nC=\"\"quoted\"\"\nD=\nE=a=b\n");
    const IniFile ini = Ini();
    EXPECT_EQ(ini.ReadString("S", "A", "-"), "two words");
    EXPECT_EQ(ini.ReadString("S", "B", "-"), " padded ");
    EXPECT_EQ(ini.ReadString("S", "C", "-"), "\"quoted\"");
    EXPECT_EQ(ini.ReadString("S", "D", "-"), "");
    EXPECT_EQ(ini.ReadString("S", "E", "-"), "a=b");
}

// The 3000 one-byte letters on disk are cut to 2047 on reading. Each of those becomes two bytes in
// UTF-8.
TEST_F(IniFileTest, LongValuesAreCutTo2047Characters) {
    const std::string letters(3000, '\xE6');  // "ж" in the code page
    WriteRaw(File(), "[S]\r\nLong=" + letters + "\r\n");
    const std::string read = Ini().ReadString("S", "Long", "");
    EXPECT_EQ(read.size(), 2047u * 2);  // two UTF-8 bytes a letter
    EXPECT_EQ(read.substr(0, 4), "жж");
}

TEST_F(IniFileTest, WrittenStringsReadBackUnchanged) {
    IniFile ini = Ini();
    // Read-side trimming or quote removal would change each of these values, so the loop checks
    // that every one comes back exactly as written.
    for (const std::string value : {" leading", "trailing ", "\"quoted\"", "", "a=b;c", "x\"y"}) {
        ASSERT_TRUE(ini.WriteString("S", "Value", value));
        EXPECT_EQ(ini.ReadString("S", "Value", "-"), value);
    }
    // A line break cannot live in a line: it becomes a blank instead of a broken file.
    ASSERT_TRUE(ini.WriteString("S", "Value", "one\r\ntwo"));
    // Writing another key after it and reading it back shows the CRLF in the value did not split
    // the file. The CRLF became the two blanks in "one  two".
    ASSERT_TRUE(ini.WriteInteger("S", "After", 5));
    EXPECT_EQ(ini.ReadString("S", "Value", "-"), "one  two");
    EXPECT_EQ(ini.ReadInteger("S", "After", 0), 5);
}

// Comments, unknown keys, blank lines and sections the program does not write all survive. A new
// key goes after the last key line of its section, before the blank line that separates it from
// the next section. A new section is appended after a blank line.
TEST_F(IniFileTest, WritesKeepEveryOtherLineInItsPlace) {
    const std::string before =
        "; hand-written notes\r\n"
        "[Settings]\r\n"
        "ComPort=2\r\n"
        "; the modem is on COM3\r\n"
        "Unknown=keep me\r\n"
        "\r\n"
        "[Modem]\r\n"
        "PhoneNo=123\r\n"
        "\r\n"
        "[Custom]\r\n"
        "Mine=1\r\n";
    WriteRaw(File(), before);
    IniFile ini = Ini();
    ASSERT_TRUE(ini.WriteInteger("Settings", "ComPort", 4));    // replaced in place
    ASSERT_TRUE(ini.WriteInteger("Settings", "BaudRate", 6));   // added to its section
    ASSERT_TRUE(ini.WriteString("Modem", "PhoneNo", "8-800"));  // replaced
    ASSERT_TRUE(ini.WriteInteger("Serial", "ByteConst", 120));  // a new section at the end
    EXPECT_EQ(ReadRaw(File()),
              "; hand-written notes\r\n"
              "[Settings]\r\n"
              "ComPort=4\r\n"
              "; the modem is on COM3\r\n"
              "Unknown=keep me\r\n"
              "BaudRate=6\r\n"
              "\r\n"
              "[Modem]\r\n"
              "PhoneNo=8-800\r\n"
              "\r\n"
              "[Custom]\r\n"
              "Mine=1\r\n"
              "\r\n"
              "[Serial]\r\n"
              "ByteConst=120\r\n");
}

TEST_F(IniFileTest, UnixLineEndsStayUnixLineEnds) {
    // The file has no line break after its last line. Appending a key ends both the old last line
    // and the new one with the LF the file already uses.
    WriteRaw(File(), "[Settings]\nComPort=2");
    IniFile ini = Ini();
    ASSERT_TRUE(ini.WriteInteger("Settings", "TopMost", 1));
    EXPECT_EQ(ReadRaw(File()), "[Settings]\nComPort=2\nTopMost=1\n");
}

TEST_F(IniFileTest, EveryOtherLineKeepsItsOwnEndByteForByte) {
    // Mixed line ends, a stray carriage return and no break after the last line.
    WriteRaw(File(), "[Settings]\nComPort=2\r\nNote=a\r\r\n[Modem]\r\nPhoneNo=1");
    IniFile ini = Ini();
    // Only the rewritten line changes. The stray carriage return in the Note line, the mixed ends
    // and the missing end after the last line are kept as they were.
    ASSERT_TRUE(ini.WriteInteger("Settings", "ComPort", 3));
    EXPECT_EQ(ReadRaw(File()), "[Settings]\nComPort=3\r\nNote=a\r\r\n[Modem]\r\nPhoneNo=1");
    ASSERT_TRUE(ini.WriteString("Modem", "PhoneNo", "2"));
    EXPECT_EQ(ReadRaw(File()), "[Settings]\nComPort=3\r\nNote=a\r\r\n[Modem]\r\nPhoneNo=2");
}

TEST_F(IniFileTest, TheFirstOfTwoSectionsOrKeysCounts) {
    // [s] differs from [S] only in case, so it counts as a duplicate of [S] and its keys are not
    // read: B reads as the default. Within [S], only the first A line is read and replaced.
    WriteRaw(File(), "[S]\nA=1\nA=2\n[s]\nA=3\nB=4\n");
    IniFile ini = Ini();
    EXPECT_EQ(ini.ReadInteger("S", "A", 0), 1);
    EXPECT_EQ(ini.ReadInteger("S", "B", 0), 0);
    ASSERT_TRUE(ini.WriteInteger("S", "A", 5));
    EXPECT_EQ(ReadRaw(File()), "[S]\nA=5\nA=2\n[s]\nA=3\nB=4\n");
}

TEST_F(IniFileTest, CommentsAndStrayLinesAreNoKeys) {
    // ";A=1" is a comment, "nonsense" has no '=', and "=5" has an empty key. "[broken" lacks its
    // closing bracket, so C still belongs to [S], and only B and C are keys.
    WriteRaw(File(), "[S]\n;A=1\nnonsense\n=5\nB=2\n[broken\nC=3\n");
    const IniFile ini = Ini();
    EXPECT_EQ(ini.ReadInteger("S", "A", 0), 0);
    EXPECT_EQ(ini.ReadInteger("S", "C", 0), 3);  // "[broken" opens no section
    EXPECT_EQ(ini.ReadKeys("S"), (std::vector<std::string>{"B", "C"}));
}

TEST_F(IniFileTest, EveryReadSeesTheFileAsItIsNow) {
    // Each read goes to the file as it is on disk. A hand edit between calls is seen, the next
    // write keeps the hand-added ComPort line, and once the file is removed reads fall back to the
    // default.
    IniFile ini = Ini();
    ASSERT_TRUE(ini.WriteInteger("Settings", "NetAddress", 1));
    EXPECT_EQ(ini.ReadInteger("Settings", "NetAddress", 0), 1);
    WriteRaw(File(), "[Settings]\r\nNetAddress=2\r\nComPort=5\r\n");  // edited by hand
    EXPECT_EQ(ini.ReadInteger("Settings", "NetAddress", 0), 2);
    ASSERT_TRUE(ini.WriteInteger("Settings", "NetAddress", 3));
    EXPECT_EQ(ReadRaw(File()), "[Settings]\r\nNetAddress=3\r\nComPort=5\r\n");
    std::filesystem::remove(File());
    EXPECT_EQ(ini.ReadInteger("Settings", "NetAddress", 0), 0);
}

TEST_F(IniFileTest, AFailedWriteSaysSoAndLosesNothing) {
    // A plain file stands where the settings folder should be, so the folder cannot be made. The
    // write returns false, the blocking file keeps its bytes, and a read still gives the default.
    WriteRaw(folder_ / "blocker", "not a folder");
    IniFile unwritable(folder_ / "blocker" / "Quorlex.ini");
    EXPECT_FALSE(unwritable.WriteInteger("Settings", "ComPort", 2));
    EXPECT_EQ(ReadRaw(folder_ / "blocker"), "not a folder");
    EXPECT_EQ(unwritable.ReadInteger("Settings", "ComPort", 1), 1);

    // A settings path that is a folder cannot be read, so it is not overwritten either.
    std::filesystem::create_directories(File());
    // A directory at the settings path makes the write fail instead of being replaced.
    EXPECT_FALSE(Ini().WriteInteger("Settings", "ComPort", 2));
    EXPECT_TRUE(std::filesystem::is_directory(File()));
}

TEST_F(IniFileTest, KeysOfASectionInFileOrder) {
    // The section is matched without case. The key names come back as spelled in the file and in
    // file order, with the blanks before '=' dropped.
    WriteRaw(File(), "[Ports]\r\nCOM3=/dev/ttyUSB0\r\ncom1 = /dev/ttyACM0\r\n[Other]\r\nX=1\r\n");
    EXPECT_EQ(Ini().ReadKeys("PORTS"), (std::vector<std::string>{"COM3", "com1"}));
}

}  // namespace
}  // namespace quorlex
