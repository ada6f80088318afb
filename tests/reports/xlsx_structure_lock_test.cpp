// The workbook lock put into a stored .xlsx: the verifier, the workbook part's edit, and the
// archive rewritten whole or left as it was.
#include "reports/calc/xlsx_structure_lock.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "temp_dir.h"
#include "zip_parts.h"

namespace quorlex {
namespace {

using testing::ReadArchive;
using testing::WriteArchive;

// A one-letter change of case gives a different verifier, so the hash depends on case. The empty
// password still gives a nonzero value.
TEST(LegacyPasswordVerifier, IsTheOneTheEngineWritesForASheetLock) {
    // LibreOffice writes password="e27c" on a worksheet locked with the report's password.
    EXPECT_EQ(LegacyPasswordVerifier("QuietLampHarbor"), 0xE27C);
    EXPECT_EQ(LegacyPasswordVerifier(""), 0xCE4B);
    EXPECT_NE(LegacyPasswordVerifier("QuietLampHarbor"), LegacyPasswordVerifier("QuietLampHarboR"));
}

// Pairs the XML of a workbook part with the text WithStructureLock must return for it.
struct PartCase {
    const char* name;
    std::string part, locked;  // locked: empty for no workbook part
};
class StructureLockTest : public ::testing::TestWithParam<PartCase> {};
TEST_P(StructureLockTest, PutsTheLockWhereTheWorkbookKeepsIt) {
    const std::optional<std::string> locked = WithStructureLock(GetParam().part, 0xE27C);
    // An empty expectation means nullopt, so no case can expect an empty part.
    if (GetParam().locked.empty())
        EXPECT_EQ(locked, std::nullopt);
    else
        EXPECT_EQ(locked, GetParam().locked);
}

// The verifier 0xE27C is written here in upper-case hex, while the sheet part below holds it in
// lower case.
constexpr const char* kLock =
    R"(<workbookProtection workbookPassword="E27C" lockStructure="true"/>)";
// An existing workbookProtection is replaced whole, whether empty or with content. Without one,
// the lock goes before bookViews, or before sheets when there are no views. A part with no
// workbook element, or with the protection element cut short, gives nullopt.
INSTANTIATE_TEST_SUITE_P(
    XlsxStructure, StructureLockTest,
    ::testing::Values(
        PartCase{
            "TheEnginesEmptyElementIsReplaced",
            R"(<workbook><workbookPr/><workbookProtection lockWindows="false"/><bookViews/><sheets/></workbook>)",
            std::string("<workbook><workbookPr/>") + kLock + "<bookViews/><sheets/></workbook>"},
        PartCase{"AnElementWithContentIsReplacedWhole",
                 "<workbook><workbookProtection "
                 "lockWindows=\"1\"></workbookProtection><sheets/></workbook>",
                 std::string("<workbook>") + kLock + "<sheets/></workbook>"},
        PartCase{
            "WithoutOneItGoesBeforeTheViews",
            "<workbook><workbookPr/><bookViews/><sheets/></workbook>",
            std::string("<workbook><workbookPr/>") + kLock + "<bookViews/><sheets/></workbook>"},
        PartCase{"WithoutViewsItGoesBeforeTheSheets", "<workbook><sheets/></workbook>",
                 std::string("<workbook>") + kLock + "<sheets/></workbook>"},
        PartCase{"NoWorkbookPart", "<worksheet><sheetData/></worksheet>", ""},
        PartCase{"AnElementCutShort", "<workbook><workbookProtection", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Reads the whole file as raw bytes, so a failed lock can be shown to leave it byte for byte.
std::string Bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// nullopt from LockXlsxStructure means success. Comparing whole maps shows that only
// xl/workbook.xml changed, and that every other part came back with its name and bytes.
TEST(LockXlsxStructure, ReplacesTheWorkbookPartAndKeepsEveryOther) {
    testing::TempDir folder;
    const auto file = folder.path() / "report.xlsx";
    const testing::ArchiveParts parts = {
        {"[Content_Types].xml", "<Types/>"},
        {"xl/workbook.xml", "<workbook><workbookProtection/><sheets/></workbook>"},
        {"xl/worksheets/sheet1.xml",
         "<worksheet><sheetProtection password=\"e27c\"/></worksheet>"}};
    WriteArchive(file, parts);
    EXPECT_EQ(LockXlsxStructure(file, "QuietLampHarbor"), std::nullopt);
    auto expected = parts;
    expected["xl/workbook.xml"] = std::string("<workbook>") + kLock + "<sheets/></workbook>";
    EXPECT_EQ(ReadArchive(file), expected);
}

// Each failure returns its reason and leaves the file untouched. The three cases are a file that
// is not a zip, a zip without a workbook part, and a path with no file.
TEST(LockXlsxStructure, AFileItCannotLockIsLeftAsItWasWithTheReason) {
    testing::TempDir folder;
    const auto text = folder.path() / "text.xlsx";
    std::ofstream(text) << "not an archive";
    const std::optional<std::string> notArchive = LockXlsxStructure(text, "QuietLampHarbor");
    ASSERT_TRUE(notArchive);
    EXPECT_EQ(*notArchive, "файл не является архивом .xlsx или поврежден");
    EXPECT_EQ(Bytes(text), "not an archive");

    const auto sheetOnly = folder.path() / "sheet.xlsx";
    WriteArchive(sheetOnly, {{"xl/worksheets/sheet1.xml", "<worksheet/>"}});
    const std::string before = Bytes(sheetOnly);
    EXPECT_EQ(LockXlsxStructure(sheetOnly, "QuietLampHarbor"), "в файле нет части xl/workbook.xml");
    EXPECT_EQ(Bytes(sheetOnly), before);

    EXPECT_EQ(LockXlsxStructure(folder.path() / "missing.xlsx", "QuietLampHarbor"),
              "нет такого файла или папки");
}

}  // namespace
}  // namespace quorlex
