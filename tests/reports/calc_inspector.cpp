/*
 * Opens stored workbooks in a headless Calc instance owned by each CalcInspector and reports their
 * sheets, protection and cells. Each public method runs its work inside Guarded. The work opens
 * the file hidden through an OpenWorkbook, whose destructor closes the document without storing
 * it, so every call reads the file as it is on disk. The Engine keeps one CalcConnection for the
 * inspector's lifetime, and all calls share it. Callers pass 1-based sheet numbers to Cells, while
 * UNO indexes start at 0. DropLastSheet is the only method that writes, and it writes to a second
 * path.
 */
#include "calc_inspector.h"

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNamed.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/sheet/XCellRangeData.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <com/sun/star/util/XProtectable.hpp>

#include "reports/calc/calc_connection.h"
#include "reports/calc/calc_uno.h"

namespace quorlex::testing {

using namespace calc;
using css::uno::Any;
using css::uno::Reference;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;

// Behind the pointer in the header, so the header needs no UNO includes; built once per inspector
// and shared by every call.
struct CalcInspector::Engine {
    CalcConnection connection{CalcOptions{DefaultCalcLocation(), /*headless=*/true}};
};

namespace {

// A workbook open for the time of one look, closed unsaved afterwards.
class OpenWorkbook {
public:
    OpenWorkbook(CalcConnection& connection, const std::filesystem::path& path) {
        // The Hidden load argument keeps the document out of any visible window.
        const auto arguments = Properties({Property("Hidden", Any(true))});
        // With UNO_QUERY_THROW, set throws when loading returned nothing or the component is not a
        // spreadsheet document, so document_ is never empty after construction.
        document_.set(
            connection.desktop()->loadComponentFromURL(FileUrl(path), Text("_blank"), 0, arguments),
            UNO_QUERY_THROW);
    }
    // Closes without storing, so any change made while open, such as DropLastSheet's removal,
    // never reaches the loaded file.
    ~OpenWorkbook() { Reference<css::util::XCloseable>(document_, UNO_QUERY_THROW)->close(true); }

    const Reference<css::sheet::XSpreadsheetDocument>& document() const { return document_; }
    Reference<css::container::XIndexAccess> sheets() const {
        // The sheet container is queried for index access so that sheets come in their workbook
        // order.
        return Reference<css::container::XIndexAccess>(document_->getSheets(), UNO_QUERY_THROW);
    }
    Reference<css::sheet::XSpreadsheet> sheet(int index) const {
        // The index is 0-based here; an index past the last sheet makes getByIndex throw.
        return Reference<css::sheet::XSpreadsheet>(sheets()->getByIndex(index), UNO_QUERY_THROW);
    }

private:
    Reference<css::sheet::XSpreadsheetDocument> document_;
};

}  // namespace

CalcInspector::CalcInspector() : engine_(std::make_unique<Engine>()) {}
CalcInspector::~CalcInspector() = default;

WorkbookFacts CalcInspector::Facts(const std::filesystem::path& workbook) {
    return Guarded([&] {
        OpenWorkbook book(engine_->connection, workbook);
        WorkbookFacts facts;
        // The document's own XProtectable reports the structure lock, apart from each sheet's
        // lock.
        facts.structureProtected =
            Reference<css::util::XProtectable>(book.document(), UNO_QUERY_THROW)->isProtected();
        for (sal_Int32 i = 0; i < book.sheets()->getCount(); ++i) {
            const auto sheet = book.sheet(i);
            SheetFacts sheetFacts;
            sheetFacts.name =
                Utf8(Reference<css::container::XNamed>(sheet, UNO_QUERY_THROW)->getName());
            Reference<css::beans::XPropertySet>(sheet, UNO_QUERY_THROW)
                ->getPropertyValue(Text("IsVisible")) >>= sheetFacts.visible;
            sheetFacts.protectedSheet =
                Reference<css::util::XProtectable>(sheet, UNO_QUERY_THROW)->isProtected();
            facts.sheets.push_back(sheetFacts);
        }
        return facts;
    });
}

ValueBlock CalcInspector::Cells(const std::filesystem::path& workbook, int sheet) {
    return Guarded([&] {
        OpenWorkbook book(engine_->connection, workbook);
        // Converts the caller's 1-based sheet number to UNO's 0-based index. A1:CB80 covers 80
        // rows and 80 columns, and getDataArray returns it row by row.
        const auto data =
            Reference<css::sheet::XCellRangeData>(
                book.sheet(sheet - 1)->getCellRangeByName(Text("A1:CB80")), UNO_QUERY_THROW)
                ->getDataArray();
        ValueBlock block;
        for (sal_Int32 r = 0; r < data.getLength(); ++r) {
            for (sal_Int32 c = 0; c < data[r].getLength(); ++c) {
                const Any& cell = data[r][c];
                double number = 0;
                rtl::OUString text;
                // A number is tried first. A cell that yields neither a number nor a non-empty
                // text is left unset, so an empty cell reads as the block's default value.
                if (cell >>= number)
                    block.Set(r + 1, c + 1, number);
                else if ((cell >>= text) && !text.isEmpty())
                    block.Set(r + 1, c + 1, Utf8(text));
            }
        }
        return block;
    });
}

void CalcInspector::DropLastSheet(const std::filesystem::path& from,
                                  const std::filesystem::path& to) {
    Guarded([&] {
        OpenWorkbook book(engine_->connection, from);
        const auto sheets = book.sheets();
        // Finds the last sheet by position and then removes it by name, because the sheet
        // container removes by name.
        const rtl::OUString last =
            Reference<css::container::XNamed>(book.sheet(sheets->getCount() - 1), UNO_QUERY_THROW)
                ->getName();
        book.document()->getSheets()->removeByName(last);
        // This filter writes the .xls format whatever extension the target path has.
        const auto arguments = Properties({Property("FilterName", Any(Text("MS Excel 97")))});
        // storeToURL writes a copy and leaves the loaded document tied to the source, and the
        // destructor then closes it unsaved, so the source file stays as it was.
        Reference<css::frame::XStorable>(book.document(), UNO_QUERY_THROW)
            ->storeToURL(FileUrl(to), arguments);
    });
}

}  // namespace quorlex::testing
