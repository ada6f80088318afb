// A private Calc instance and this process's UNO connection to its desktop.
#pragma once

#include <com/sun/star/bridge/XBridge.hpp>
#include <com/sun/star/frame/XDesktop2.hpp>

#include "reports/calc/calc_process.h"
#include "reports/calc/calc_spreadsheet.h"

namespace quorlex::calc {

class CalcConnection {
public:
    // Starts the instance and connects; throws SpreadsheetError when it cannot.
    explicit CalcConnection(const CalcOptions& options);
    // Ends the instance unless it was left to the user.
    ~CalcConnection();
    CalcConnection(const CalcConnection&) = delete;
    CalcConnection& operator=(const CalcConnection&) = delete;

    const css::uno::Reference<css::frame::XDesktop2>& desktop() const { return desktop_; }

    // Drops the connection and leaves the instance running for the user.
    void LeaveToUser();

private:
    void Disconnect();

    CalcProcess process_;
    css::uno::Reference<css::bridge::XBridge> bridge_;
    css::uno::Reference<css::frame::XDesktop2> desktop_;
    bool leftToUser_ = false;
};

}  // namespace quorlex::calc
