// Read orders made from the settings: the edge where "Quorlex.ini" becomes the line and the
// order that a job is handed.
#pragma once

#include <filesystem>

#include "acquisition/read_request.h"
#include "shell/app_settings.h"
#include "stats/stat_window_model.h"

namespace quorlex {

// The line of the settings, with the allowances of its kind.
LinkConfig LinkConfigFromSettings(const AppSettings& settings);

// The same line as another kind: the allowances follow the kind.
void SetLinkType(LinkConfig& link, const AppSettings& settings, LinkType type);

// An order of the kind on the settings' line, at the settings' address, with their reading
// options, keeping statistics files in dataFolder.
ReadRequest ReadRequestFromSettings(const AppSettings& settings, JobKind kind,
                                    const std::filesystem::path& dataFolder);

// The data type that the statistics window a read opens shows first: the hourly or the
// monthly records when they are all that the read took, else the daily ones.
DataType OpeningDataType(const ReadSelection& selection);

}  // namespace quorlex
