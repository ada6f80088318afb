/*
 * Converts between UTF-8 and UNO strings, turns file paths into file URLs and builds property
 * lists for UNO calls.
 */
#include "reports/calc/calc_uno.h"

#include <osl/file.hxx>

namespace quorlex::calc {

rtl::OUString Text(std::string_view utf8) {
    // The length is passed explicitly, so the view needs no terminating zero.
    return rtl::OStringToOUString(rtl::OString(utf8.data(), sal_Int32(utf8.size())),
                                  RTL_TEXTENCODING_UTF8);
}

std::string Utf8(const rtl::OUString& text) { return text.toUtf8().getStr(); }

rtl::OUString FileUrl(const std::filesystem::path& path) {
    rtl::OUString url;
    // The path is made absolute first so the URL names a full location; a failed conversion
    // becomes SpreadsheetError.
    const rtl::OUString system = Text(std::filesystem::absolute(path).string());
    if (osl::FileBase::getFileURLFromSystemPath(system, url) != osl::FileBase::E_None)
        throw SpreadsheetError("Неверный путь к файлу: " + path.string());
    return url;
}

css::beans::PropertyValue Property(const char* name, css::uno::Any value) {
    css::beans::PropertyValue property;
    property.Name = rtl::OUString::createFromAscii(name);
    property.Value = std::move(value);
    return property;
}

css::uno::Sequence<css::beans::PropertyValue> Properties(
    std::initializer_list<css::beans::PropertyValue> properties) {
    return css::uno::Sequence<css::beans::PropertyValue>(properties.begin(),
                                                         sal_Int32(properties.size()));
}

}  // namespace quorlex::calc
