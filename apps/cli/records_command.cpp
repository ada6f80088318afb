/*
 * Implements the records command: the file's records of one area and system are written to out as
 * CSV or as JSON, one row at a time. Options are parsed and checked before the file is loaded, so
 * a usage error returns kUsageError without reading it.
 */
#include <optional>
#include <ostream>

#include "command.h"
#include "conversions/json_text.h"
#include "image_file.h"
#include "options.h"
#include "stats/dev_info.h"
#include "stats/record_index.h"
#include "stats/records_csv.h"
#include "stats/records_json.h"

namespace quorlex::cli {

namespace {

enum class RecordsFormat { Json, Csv };

std::optional<RecordsFormat> ParseFormat(const Options& options, std::ostream& err) {
    const auto given = options.values.find("format");
    // format is optional, so an absent value falls back to JSON just like an explicit "json".
    if (given == options.values.end() || given->second == "json") return RecordsFormat::Json;
    if (given->second == "csv") return RecordsFormat::Csv;
    err << "неизвестный формат: " << given->second << " (csv или json)\n";
    return std::nullopt;
}

}  // namespace

int RunRecords(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const auto options = ParseOptions(args, {"area", "system"}, {"old-brena"}, err, {"format"});
    if (!options) return kUsageError;
    const auto dataType = ParseArea(options->values.at("area"), "неизвестная область", err);
    if (!dataType) return kUsageError;
    const auto system = ParseSystemNumber("system", options->values.at("system"), err);
    if (!system) return kUsageError;
    const auto format = ParseFormat(*options, err);
    if (!format) return kUsageError;
    const auto image = LoadImage(options->file, err);
    if (!image) return kFileError;

    const DevInfo info = GetDevInfo(*image, options->has("old-brena"));
    const RecordIndex index = ISortStatData(*image);
    if (*format == RecordsFormat::Csv) {
        // CSV is written from the whole export of the area at once, while JSON below visits the
        // rows and ends a line after each.
        WriteRecordsCsv(ExportOfArea(*image, info, index, *dataType, *system), out);
    } else {
        JsonWriter json(out);
        VisitAreaRows(*image, info, index, *dataType, *system, [&json](const RecordRow& row) {
            WriteRecordJson(json, row);
            json.EndLine();
        });
    }
    return kOk;
}

}  // namespace quorlex::cli
