#include "reports/calc/calc_spreadsheet.h"

#include <com/sun/star/awt/XTopWindow.hpp>
#include <com/sun/star/awt/XWindow.hpp>
#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/bridge/BridgeFactory.hpp>
#include <com/sun/star/bridge/XBridge.hpp>
#include <com/sun/star/connection/Connector.hpp>
#include <com/sun/star/connection/NoConnectException.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XDesktop2.hpp>
#include <com/sun/star/frame/XFrame.hpp>
#include <com/sun/star/frame/XLayoutManager.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/frame/XTitle.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/sheet/XCellRangeData.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <com/sun/star/util/XProtectable.hpp>
#include <cppuhelper/bootstrap.hxx>
#include <osl/file.hxx>
#include <rtl/bootstrap.hxx>
#include <rtl/ustring.hxx>

#include <chrono>
#include <cstdlib>

#include "reports/calc/calc_process.h"

namespace quorlex {

namespace {

namespace css = com::sun::star;
using css::uno::Any;
using css::uno::Reference;
using css::uno::Sequence;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;
using rtl::OUString;

// A fresh instance with a new profile takes about a second; a loaded machine several.
constexpr std::chrono::seconds kStartLimit{60};
constexpr std::chrono::milliseconds kConnectRetry{20};
// After the desktop is told to terminate, the instance has this long to end by itself.
constexpr std::chrono::seconds kEndGrace{10};

OUString Text(std::string_view utf8) {
    return OUString::fromUtf8(std::string(utf8).c_str());
}

std::string Utf8(const OUString& text) { return text.toUtf8().getStr(); }

css::beans::PropertyValue Property(const char* name, Any value) {
    css::beans::PropertyValue property;
    property.Name = OUString::createFromAscii(name);
    property.Value = std::move(value);
    return property;
}

Sequence<css::beans::PropertyValue> Properties(
    std::initializer_list<css::beans::PropertyValue> properties) {
    return Sequence<css::beans::PropertyValue>(properties.begin(), sal_Int32(properties.size()));
}

OUString FileUrl(const std::filesystem::path& path) {
    OUString url;
    const OUString system = Text(std::filesystem::absolute(path).string());
    if (osl::FileBase::getFileURLFromSystemPath(system, url) != osl::FileBase::E_None)
        throw SpreadsheetError("Неверный путь к файлу: " + path.string());
    return url;
}

// Every engine failure leaves as a SpreadsheetError with the engine's message.
template <class Call>
auto Guarded(Call call) -> decltype(call()) {
    try {
        return call();
    } catch (const css::uno::Exception& error) {
        const std::string message = Utf8(error.Message);
        throw SpreadsheetError(message.empty() ? "сбой LibreOffice Calc" : message);
    }
}

// The UNO runtime of this process, bootstrapped once from the engine's own files.
Reference<css::uno::XComponentContext> LocalContext(const CalcLocation& location) {
    static Reference<css::uno::XComponentContext> context;
    if (!context.is()) {
        // The runtime finds its type libraries and services through the engine's bootstrap
        // file, as soffice itself does.
        rtl::Bootstrap::set(Text("URE_BOOTSTRAP"),
                            Text("vnd.sun.star.pathname:" + location.fundamentalrc().string()));
        context = cppu::defaultBootstrap_InitialComponentContext();
    }
    return context;
}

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

Any CellAny(const CellValue& value) {
    if (const auto* text = std::get_if<std::string>(&value)) return Any(Text(*text));
    if (const auto* integer = std::get_if<std::int64_t>(&value)) return Any(double(*integer));
    if (const auto* number = std::get_if<double>(&value)) return Any(*number);
    // An empty cell is an empty text: a void value would show as an error.
    return Any(OUString());
}

class CalcSpreadsheet : public Spreadsheet {
public:
    CalcSpreadsheet(const CalcOptions& options)
        : process_(options.location, options.headless) {
        Connect(options.location);
    }

    ~CalcSpreadsheet() override {
        if (shown_) {
            Disconnect();
            process_.Release();
            return;
        }
        // Not shown: the instance must not stay behind invisible.
        try {
            if (Reference<css::util::XCloseable> closeable{document_, UNO_QUERY}; closeable.is())
                closeable->close(true);
            if (desktop_.is()) desktop_->terminate();
        } catch (const css::uno::Exception&) {
            // The instance is ended below in any case.
        }
        Disconnect();
        process_.End(kEndGrace);
    }

    void OpenTemplate(const std::filesystem::path& path) override {
        Guarded([&] {
            // Links and macros of a template are never run.
            const auto arguments = Properties(
                {Property("Hidden", Any(true)), Property("AsTemplate", Any(true)),
                 Property("ReadOnly", Any(true)), Property("UpdateDocMode", Any(sal_Int16(0))),
                 Property("MacroExecutionMode", Any(sal_Int16(0)))});
            Reference<css::lang::XComponent> component = desktop_->loadComponentFromURL(
                FileUrl(path), Text("_blank"), 0, arguments);
            document_.set(component, UNO_QUERY);
            if (!document_.is())
                throw SpreadsheetError("Не удалось открыть шаблон " + path.string());
            Reference<css::frame::XModel> model(document_, UNO_QUERY_THROW);
            frame_ = model->getCurrentController()->getFrame();
        });
    }

    void SetCaption(const std::string& caption) override {
        Guarded([&] { Reference<css::frame::XTitle>(frame_, UNO_QUERY_THROW)->setTitle(Text(caption)); });
    }

    bool HasSheet(int sheet) override {
        return Guarded([&] {
            Reference<css::container::XIndexAccess> sheets(document_->getSheets(), UNO_QUERY_THROW);
            if (sheet < 1 || sheet > sheets->getCount()) return false;
            Reference<css::sheet::XSpreadsheet> found(sheets->getByIndex(sheet - 1), UNO_QUERY);
            return found.is();
        });
    }

    void ProtectSheet(int sheet, const std::string& password) override {
        Guarded([&] {
            Reference<css::util::XProtectable>(Sheet(sheet), UNO_QUERY_THROW)->protect(Text(password));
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
    }

    void WriteBlock(int sheet, const ValueBlock& block) override {
        Guarded([&] {
            Sequence<Sequence<Any>> rows(ValueBlock::kRows);
            auto* row = rows.getArray();
            for (int r = 0; r < ValueBlock::kRows; ++r) {
                row[r].realloc(ValueBlock::kColumns);
                Any* cell = row[r].getArray();
                for (int c = 0; c < ValueBlock::kColumns; ++c) cell[c] = CellAny(block.At(r + 1, c + 1));
            }
            const OUString range = Text("A1:" + CellName(ValueBlock::kRows, ValueBlock::kColumns));
            Reference<css::sheet::XCellRangeData>(Sheet(sheet)->getCellRangeByName(range),
                                                  UNO_QUERY_THROW)
                ->setDataArray(rows);
        });
    }

    void MakeVisible() override {
        Guarded([&] {
            Reference<css::awt::XWindow> window = frame_->getContainerWindow();
            window->setVisible(true);
            // A workbook loaded hidden has no menus or tool bars until they are asked for.
            Reference<css::frame::XLayoutManager> layout;
            Reference<css::beans::XPropertySet>(frame_, UNO_QUERY_THROW)
                    ->getPropertyValue(Text("LayoutManager")) >>= layout;
            if (layout.is()) {
                layout->setVisible(true);
                for (const char* element :
                     {"private:resource/menubar/menubar", "private:resource/toolbar/standardbar",
                      "private:resource/toolbar/formatobjectbar",
                      "private:resource/toolbar/formulabar", "private:resource/statusbar/statusbar"})
                    layout->showElement(OUString::createFromAscii(element));
            }
            if (Reference<css::awt::XTopWindow> top{window, UNO_QUERY}; top.is()) top->toFront();
        });
        shown_ = true;
    }

    void StoreCopy(const std::filesystem::path& path) override {
        const std::optional<DocumentFormat> format = DocumentFormatOf(path);
        if (!format) throw SpreadsheetError("Неизвестный формат файла " + path.string());
        Guarded([&] {
            const auto arguments = Properties(
                {Property("FilterName", Any(OUString::createFromAscii(StoreFilter(*format)))),
                 Property("Overwrite", Any(true))});
            Reference<css::frame::XStorable>(document_, UNO_QUERY_THROW)
                ->storeToURL(FileUrl(path), arguments);
        });
    }

private:
    void Connect(const CalcLocation& location) {
        Guarded([&] {
            Reference<css::uno::XComponentContext> local = LocalContext(location);
            Reference<css::connection::XConnector> connector = css::connection::Connector::create(local);
            const OUString description = Text("pipe,name=" + process_.pipeName());
            // The instance gives no sign when it accepts connections: try until it does, or
            // until it has ended or the time is up.
            const auto deadline = std::chrono::steady_clock::now() + kStartLimit;
            Reference<css::connection::XConnection> connection;
            while (!connection.is()) {
                try {
                    connection = connector->connect(description);
                } catch (const css::connection::NoConnectException&) {
                    if (process_.WaitForExit(kConnectRetry))
                        throw SpreadsheetError("LibreOffice Calc завершился при запуске");
                    if (std::chrono::steady_clock::now() > deadline)
                        throw SpreadsheetError("LibreOffice Calc не ответил за отведенное время");
                }
            }
            bridge_ = css::bridge::BridgeFactory::create(local)->createBridge(
                OUString(), Text("urp"), connection, nullptr);
            Reference<css::uno::XComponentContext> remote(
                bridge_->getInstance(Text("StarOffice.ComponentContext")), UNO_QUERY_THROW);
            desktop_ = css::frame::Desktop::create(remote);
        });
    }

    Reference<css::sheet::XSpreadsheet> Sheet(int sheet) {
        Reference<css::container::XIndexAccess> sheets(document_->getSheets(), UNO_QUERY_THROW);
        return Reference<css::sheet::XSpreadsheet>(sheets->getByIndex(sheet - 1), UNO_QUERY_THROW);
    }

    // Lets go of every reference into the instance, then of the connection itself.
    void Disconnect() {
        frame_.clear();
        document_.clear();
        desktop_.clear();
        try {
            if (Reference<css::lang::XComponent> bridge{bridge_, UNO_QUERY}; bridge.is())
                bridge->dispose();
        } catch (const css::uno::Exception&) {
        }
        bridge_.clear();
    }

    CalcProcess process_;
    Reference<css::bridge::XBridge> bridge_;
    Reference<css::frame::XDesktop2> desktop_;
    Reference<css::sheet::XSpreadsheetDocument> document_;
    Reference<css::frame::XFrame> frame_;
    bool shown_ = false;
};

}  // namespace

bool NoDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return !(x11 && *x11) && !(wayland && *wayland);
}

SpreadsheetStarter CalcStarter(CalcOptions options) {
    return [options]() -> std::unique_ptr<Spreadsheet> {
        return std::make_unique<CalcSpreadsheet>(options);
    };
}

}  // namespace quorlex
