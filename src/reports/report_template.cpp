/*
 * Builds the two candidate paths for a report's template and picks the one that exists.
 * TemplatePaths takes the base name from the Vesko-Orla, Vesko-Brena with flow meter, or plain
 * Vesko-Brena list, adds the suffix, and joins it under "Templates" with and without the prefix.
 * FindTemplate tries the prefixed path first.
 */
#include "reports/report_template.h"

#include <algorithm>
#include <span>

namespace quorlex {

namespace {

std::string WithSlashes(std::string text) {
    std::replace(text.begin(), text.end(), '\\', '/');
    return text;
}

std::string BaseName(std::span<const std::string> names, int typeCode) {
    // A type code past the list's end gives an empty base name, so the file name is the suffix
    // alone.
    return typeCode < int(names.size()) ? names[typeCode] : std::string();
}

}  // namespace

std::string TemplateSuffix(DataType type, bool useP) {
    if (type == DataType::Hourly) return "_h.xls";
    return useP ? "_d.xls" : "_d_no_p.xls";
}

TemplateChoice TemplatePaths(const std::filesystem::path& templates, const AppSettings& settings,
                             Model model, const SystemInfo& system, DataType type) {
    std::string base;
    if (model == Model::Orla)
        base = BaseName(settings.templatesOrla, system.type);
    else if (system.linkedSystem != 0)
        base = BaseName(settings.templatesBrenaRsm, system.type);
    else
        base = BaseName(settings.templatesBrena, system.type);
    const std::string file = WithSlashes(base + TemplateSuffix(type, settings.useP));
    // The prefix is joined by plain concatenation, so any folder separator must come from the
    // prefix itself.
    return {templates / (WithSlashes(settings.templatePrefix()) + file), templates / file};
}

std::optional<std::filesystem::path> FindTemplate(const TemplateChoice& choice) {
    std::error_code ec;
    // A path whose check fails with an error counts as absent.
    for (const auto& path : {choice.withPrefix, choice.withoutPrefix})
        if (std::filesystem::is_regular_file(path, ec)) return path;
    return std::nullopt;
}

}  // namespace quorlex
