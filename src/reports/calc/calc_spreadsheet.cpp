/*
 * Implements the Spreadsheet interface on a Calc instance reached over UNO. A CalcSpreadsheet owns
 * its connection, loads a template hidden and read-only as an untitled copy, then writes value
 * blocks, protects or hides sheets, sets the caption, stores copies and may show its window.
 * OpenTemplate sets the document and frame references that the other calls use, so it has to run
 * first. Every UNO call goes through Guarded, which turns engine exceptions into SpreadsheetError.
 * A stored .xlsx gets its workbook structure lock patched in after storing, and the destructor
 * either leaves a shown workbook to the user or closes it unsaved.
 */
#include "reports/calc/calc_spreadsheet.h"

#include <com/sun/star/awt/XTopWindow.hpp>
#include <com/sun/star/awt/XWindow.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XFrame.hpp>
#include <com/sun/star/frame/XLayoutManager.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/frame/XTitle.hpp>
#include <com/sun/star/sheet/XCellRangeData.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <com/sun/star/util/XProtectable.hpp>
#include <cstdlib>

#include "reports/calc/calc_connection.h"
#include "reports/calc/calc_uno.h"
#include "reports/calc/xlsx_structure_lock.h"

namespace quorlex {

namespace {

using namespace calc;
using css::uno::Any;
using css::uno::Reference;
using css::uno::Sequence;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;

// Gives the FilterName for storeToURL. Pdf, and any value the switch does not return for, ends at
// the PDF export filter.
const char* StoreFilter(DocumentFormat format) {
    switch (format) {
        case DocumentFormat::Xlsx:
            return "Calc Office Open XML";
        case DocumentFormat::Xls:
            return "MS Excel 97";
        case DocumentFormat::Ods:
            return "calc8";
        case DocumentFormat::Pdf:
            break;
    }
    return "calc_pdf_Export";
}

// Integers are passed as doubles, so 42 becomes 42.0. Any alternative other than text, integer or
// double ends as empty text, like an empty cell.
Any CellAny(const CellValue& value) {
    if (const auto* text = std::get_if<std::string>(&value)) return Any(Text(*text));
    if (const auto* integer = std::get_if<std::int64_t>(&value)) return Any(double(*integer));
    if (const auto* number = std::get_if<double>(&value)) return Any(*number);
    // An empty cell is an empty text: a void value would show as an error.
    return Any(rtl::OUString());
}

// Elements of the frame that a workbook loaded hidden lacks until they are asked for.
constexpr const char* kFrameElements[] = {
    "private:resource/menubar/menubar", "private:resource/toolbar/standardbar",
    "private:resource/toolbar/formatobjectbar", "private:resource/toolbar/formulabar",
    "private:resource/statusbar/statusbar"};

// Holds one workbook together with the connection that carries it; shown_ and structurePassword_
// record what MakeVisible and ProtectStructure did, for the destructor and StoreCopy.
class CalcSpreadsheet : public Spreadsheet {
public:
    // Only the connection is built here; document_ and frame_ stay empty until OpenTemplate fills
    // them.
    explicit CalcSpreadsheet(const CalcOptions& options) : connection_(options) {}

    // For a shown workbook, both references are dropped before the connection is handed over, so
    // this object holds nothing of the user's document afterwards.
    ~CalcSpreadsheet() override {
        if (shown_) {
            frame_.clear();
            document_.clear();
            connection_.LeaveToUser();
            return;
        }
        // Neither shown nor kept: the workbook goes unsaved, the instance with it.
        try {
            // Without a loaded document the query gives an empty reference and nothing is closed;
            // close(true) hands ownership to the engine, and exceptions are swallowed because a
            // destructor must not throw.
            if (Reference<css::util::XCloseable> closeable{document_, UNO_QUERY}; closeable.is())
                closeable->close(true);
        } catch (const css::uno::Exception&) {
        }
    }

    void OpenTemplate(const std::filesystem::path& path) override {
        // Hidden keeps the window unseen until MakeVisible, and AsTemplate opens an untitled copy,
        // so a later store can never overwrite the template file; "_blank" asks for a new frame.
        Guarded([&] {
            // Links and macros of a template are never run.
            const auto arguments = Properties(
                {Property("Hidden", Any(true)), Property("AsTemplate", Any(true)),
                 Property("ReadOnly", Any(true)), Property("UpdateDocMode", Any(sal_Int16(0))),
                 Property("MacroExecutionMode", Any(sal_Int16(0)))});
            Reference<css::lang::XComponent> component =
                connection_.desktop()->loadComponentFromURL(FileUrl(path), Text("_blank"), 0,
                                                            arguments);
            // UNO_QUERY leaves document_ empty when the loaded component is no spreadsheet
            // document, so a wrong file reports as a template that failed to open.
            document_.set(component, UNO_QUERY);
            if (!document_.is())
                throw SpreadsheetError("Не удалось открыть шаблон " + path.string());
            Reference<css::frame::XModel> model(document_, UNO_QUERY_THROW);
            // The frame is kept for SetCaption and MakeVisible.
            frame_ = model->getCurrentController()->getFrame();
        });
    }

    void SetCaption(const std::string& caption) override {
        Guarded([&] {
            Reference<css::frame::XTitle>(frame_, UNO_QUERY_THROW)->setTitle(Text(caption));
        });
    }

    bool HasSheet(int sheet) override {
        // Sheets are numbered from 1: with three sheets, 0 and 4 give false and 3 looks at index
        // 2; an element that is no spreadsheet also gives false.
        return Guarded([&] {
            Reference<css::container::XIndexAccess> sheets(document_->getSheets(), UNO_QUERY_THROW);
            if (sheet < 1 || sheet > sheets->getCount()) return false;
            Reference<css::sheet::XSpreadsheet> found(sheets->getByIndex(sheet - 1), UNO_QUERY);
            return found.is();
        });
    }

    void ProtectSheet(int sheet, const std::string& password) override {
        Guarded([&] {
            // Sheet throws for a number out of range, and Guarded reports that as
            // SpreadsheetError.
            Reference<css::util::XProtectable>(Sheet(sheet), UNO_QUERY_THROW)
                ->protect(Text(password));
        });
    }

    void HideSheet(int sheet) override {
        Guarded([&] {
            Reference<css::beans::XPropertySet>(Sheet(sheet), UNO_QUERY_THROW)
                ->setPropertyValue(Text("IsVisible"), Any(false));
        });
    }

    void ProtectStructure(const std::string& password) override {
        Guarded([&] {
            Reference<css::util::XProtectable>(document_, UNO_QUERY_THROW)->protect(Text(password));
        });
        // Set only after protect returned, because Guarded throws past this line on failure;
        // StoreCopy locks an .xlsx only when a password is recorded.
        structurePassword_ = password;
    }

    void WriteBlock(int sheet, const ValueBlock& block) override {
        Guarded([&] {
            // The whole block goes in one setDataArray call, whose array must match the range's
            // shape exactly: kRows arrays of kColumns cells each, with block cell (1,1) landing in
            // A1.
            Sequence<Sequence<Any>> rows(ValueBlock::kRows);
            Sequence<Any>* row = rows.getArray();
            for (int r = 0; r < ValueBlock::kRows; ++r) {
                row[r].realloc(ValueBlock::kColumns);
                Any* cells = row[r].getArray();
                for (int c = 0; c < ValueBlock::kColumns; ++c)
                    cells[c] = CellAny(block.At(r + 1, c + 1));
            }
            // Every cell of this range is overwritten, empty block cells included, since they
            // arrive as empty text.
            const rtl::OUString range =
                Text("A1:" + CellName(ValueBlock::kRows, ValueBlock::kColumns));
            Reference<css::sheet::XCellRangeData>(Sheet(sheet)->getCellRangeByName(range),
                                                  UNO_QUERY_THROW)
                ->setDataArray(rows);
        });
    }

    void MakeVisible() override {
        Guarded([&] {
            Reference<css::awt::XWindow> window = frame_->getContainerWindow();
            window->setVisible(true);
            Reference<css::frame::XLayoutManager> layout;
            // The layout manager shows the frame elements that a hidden load left out.
            Reference<css::beans::XPropertySet>(frame_, UNO_QUERY_THROW)
                ->getPropertyValue(Text("LayoutManager")) >>= layout;
            if (layout.is()) {
                layout->setVisible(true);
                for (const char* element : kFrameElements)
                    layout->showElement(rtl::OUString::createFromAscii(element));
            }
            if (Reference<css::awt::XTopWindow> top{window, UNO_QUERY}; top.is()) top->toFront();
        });
        // Reached only if no UNO call threw; from then on the destructor leaves the workbook open.
        shown_ = true;
    }

    void StoreCopy(const std::filesystem::path& path) override {
        const std::optional<DocumentFormat> format = DocumentFormatOf(path);
        // An unknown extension fails before any UNO call, so no file is written.
        if (!format) throw SpreadsheetError("Неизвестный формат файла " + path.string());
        Guarded([&] {
            const auto arguments = Properties(
                {Property("FilterName", Any(rtl::OUString::createFromAscii(StoreFilter(*format)))),
                 Property("Overwrite", Any(true))});
            // storeToURL writes a copy and leaves the document's own location untouched; Overwrite
            // replaces an existing file.
            Reference<css::frame::XStorable>(document_, UNO_QUERY_THROW)
                ->storeToURL(FileUrl(path), arguments);
        });
        // An .xlsx without its workbook lock would show its hidden sheets to anyone.
        if (*format == DocumentFormat::Xlsx && structurePassword_) {
            if (const auto reason = LockXlsxStructure(path, *structurePassword_)) {
                // A file whose lock could not be added is deleted, with removal errors ignored, so
                // an .xlsx without the lock is never left behind.
                std::error_code ignored;
                std::filesystem::remove(path, ignored);
                throw StoreError(*reason);
            }
        }
    }

private:
    // Takes a sheet number from 1 without a range check: getByIndex throws for index -1 or past
    // the end, and Guarded in the caller turns that into SpreadsheetError.
    Reference<css::sheet::XSpreadsheet> Sheet(int sheet) {
        Reference<css::container::XIndexAccess> sheets(document_->getSheets(), UNO_QUERY_THROW);
        return Reference<css::sheet::XSpreadsheet>(sheets->getByIndex(sheet - 1), UNO_QUERY_THROW);
    }

    CalcConnection connection_;  // declared first: it outlives the references below
    Reference<css::sheet::XSpreadsheetDocument> document_;
    Reference<css::frame::XFrame> frame_;
    // Set by MakeVisible; the destructor uses it to choose between leaving the workbook to the
    // user and closing it.
    bool shown_ = false;
    std::optional<std::string> structurePassword_;  // once the structure is locked
};

}  // namespace

bool NoDisplay() {
    // Headless only when both variables are unset or empty; for example, DISPLAY set to "" and no
    // WAYLAND_DISPLAY gives true.
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return !(x11 && *x11) && !(wayland && *wayland);
}

SpreadsheetStarter CalcStarter(CalcOptions options) {
    // The options are captured by value, so each call builds a fresh CalcSpreadsheet with its own
    // connection.
    return [options]() -> std::unique_ptr<Spreadsheet> {
        return std::make_unique<CalcSpreadsheet>(options);
    };
}

}  // namespace quorlex
