/*
 * Maps a path's extension to a storage format after lowering its letters. For example,
 * "Report.XLS" gives Xls, while "report.csv" or a name without an extension gives none.
 */
#include "reports/spreadsheet.h"

#include <algorithm>
#include <cctype>

namespace quorlex {

std::optional<DocumentFormat> DocumentFormatOf(const std::filesystem::path& path) {
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    if (extension == ".xlsx") return DocumentFormat::Xlsx;
    if (extension == ".xls") return DocumentFormat::Xls;
    if (extension == ".ods") return DocumentFormat::Ods;
    if (extension == ".pdf") return DocumentFormat::Pdf;
    return std::nullopt;
}

}  // namespace quorlex
