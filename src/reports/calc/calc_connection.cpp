#include "reports/calc/calc_connection.h"

#include <chrono>
#include <com/sun/star/bridge/BridgeFactory.hpp>
#include <com/sun/star/connection/Connector.hpp>
#include <com/sun/star/connection/NoConnectException.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <cppuhelper/bootstrap.hxx>
#include <rtl/bootstrap.hxx>

#include "reports/calc/calc_uno.h"

namespace quorlex::calc {

namespace {

using css::uno::Reference;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;

// A fresh instance with a new profile takes about a second; a loaded machine several.
constexpr std::chrono::seconds kStartLimit{60};
constexpr std::chrono::milliseconds kConnectRetry{20};
// After the desktop is told to terminate, the instance has this long to end by itself.
constexpr std::chrono::seconds kEndGrace{10};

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

}  // namespace

CalcConnection::CalcConnection(const CalcOptions& options)
    : process_(options.location, options.headless) {
    Guarded([&] {
        Reference<css::uno::XComponentContext> local = LocalContext(options.location);
        Reference<css::connection::XConnector> connector =
            css::connection::Connector::create(local);
        const rtl::OUString description = Text("pipe,name=" + process_.pipeName());
        // The instance gives no sign when it accepts connections: try until it does, waiting
        // in between for it to end, until the time is up.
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
            rtl::OUString(), Text("urp"), connection, nullptr);
        Reference<css::uno::XComponentContext> remote(
            bridge_->getInstance(Text("StarOffice.ComponentContext")), UNO_QUERY_THROW);
        desktop_ = css::frame::Desktop::create(remote);
    });
}

CalcConnection::~CalcConnection() {
    if (leftToUser_) return;
    try {
        if (desktop_.is()) desktop_->terminate();
    } catch (const css::uno::Exception&) {
        // The instance is ended below in any case.
    }
    Disconnect();
    process_.End(kEndGrace);
}

void CalcConnection::LeaveToUser() {
    Disconnect();
    process_.Release();
    leftToUser_ = true;
}

void CalcConnection::Disconnect() {
    desktop_.clear();
    try {
        if (Reference<css::lang::XComponent> bridge{bridge_, UNO_QUERY}; bridge.is())
            bridge->dispose();
    } catch (const css::uno::Exception&) {
    }
    bridge_.clear();
}

}  // namespace quorlex::calc
