// The arguments of a command: one file name, then options of the form --name or --name value.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "stats/stat_window_model.h"

namespace quorlex::cli {

struct Options {
    std::string file;
    std::map<std::string, std::string> values;  // options that take a value
    std::set<std::string> flags;                // options without a value

    bool has(const std::string& flag) const { return flags.count(flag) != 0; }
};

// Parses args against the options the command knows; nullopt for a missing file name, an
// unknown option, a missing value or a repeated option. Every value option is required; the
// optional ones may be left out.
std::optional<Options> ParseOptions(const std::vector<std::string>& args,
                                    const std::set<std::string>& valueOptions,
                                    const std::set<std::string>& flagOptions,
                                    const std::set<std::string>& optionalValues = {});

// "hourly", "daily" or "monthly".
std::optional<DataType> ParseArea(const std::string& text);

}  // namespace quorlex::cli
