// The template of a report: chosen by meter model and system type, with the selected template
// prefix as a sub-folder of "Templates", falling back to the standard set without it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "reports/report_job.h"
#include "shell/app_settings.h"

namespace quorlex {

struct TemplateChoice {
    std::filesystem::path withPrefix;
    std::filesystem::path withoutPrefix;  // the path the failure line names
};

// "_h.xls" for the hourly report; "_d.xls" or, without pressure columns, "_d_no_p.xls".
std::string TemplateSuffix(DataType type, bool useP);

// Template base name of the system's type (Vesko-Brena: the set with flow meter when the system
// has a linked one), followed by the suffix, under the prefix and without it. Names kept with
// Windows separators find their files here too.
TemplateChoice TemplatePaths(const std::filesystem::path& templates, const AppSettings& settings,
                             Model model, const SystemInfo& system, DataType type);

// The first of the two paths that names a file; none when neither does.
std::optional<std::filesystem::path> FindTemplate(const TemplateChoice& choice);

}  // namespace quorlex
