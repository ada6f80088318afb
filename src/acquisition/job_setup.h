// What every acquisition job takes from the settings: the link, the meter's address, the
// delays of the link in use, the reading options and the folder of the statistics files.
#pragma once

#include <filesystem>

#include "acquisition/read_thread.h"
#include "shell/app_settings.h"

namespace quorlex {

void SetJobFromSettings(TReadThread& thread, const AppSettings& settings,
                        const std::filesystem::path& dataFolder);

// The delays follow the link: call again after the link type was changed.
void SetJobDelays(TReadThread& thread, const AppSettings& settings);

}  // namespace quorlex
