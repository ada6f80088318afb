// Small helpers of the UNO client: texts, file URLs, property lists, and the translation of
// every UNO exception into SpreadsheetError.
#pragma once

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/uno/Exception.hpp>
#include <com/sun/star/uno/Sequence.hxx>
#include <filesystem>
#include <initializer_list>
#include <rtl/ustring.hxx>
#include <string>
#include <string_view>

#include "reports/spreadsheet.h"

namespace quorlex::calc {

namespace css = com::sun::star;

rtl::OUString Text(std::string_view utf8);
std::string Utf8(const rtl::OUString& text);
rtl::OUString FileUrl(const std::filesystem::path& path);

css::beans::PropertyValue Property(const char* name, css::uno::Any value);
css::uno::Sequence<css::beans::PropertyValue> Properties(
    std::initializer_list<css::beans::PropertyValue> properties);

// Runs the call; a UNO exception leaves it as a SpreadsheetError with the engine's message.
template <class Call>
auto Guarded(Call call) -> decltype(call()) {
    try {
        return call();
    } catch (const css::uno::Exception& error) {
        const std::string message = Utf8(error.Message);
        throw SpreadsheetError(message.empty() ? "сбой LibreOffice Calc" : message);
    }
}

}  // namespace quorlex::calc
