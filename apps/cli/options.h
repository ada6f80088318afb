// The arguments of a command: one file name, then options of the form --name or --name value.
// What is wrong with them is said on err in a line of its own, before the command's usage.
#pragma once

#include <iosfwd>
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

// Parses args against the options the command knows; nullopt, after saying why on err, for a
// missing file name, an unknown option, a missing value, a repeated option or a second file.
// Every value option is required; the optional ones may be left out.
std::optional<Options> ParseOptions(const std::vector<std::string>& args,
                                    const std::set<std::string>& valueOptions,
                                    const std::set<std::string>& flagOptions, std::ostream& err,
                                    const std::set<std::string>& optionalValues = {});

// "hourly", "daily" or "monthly"; anything else is told on err as "<unknown> TEXT".
std::optional<DataType> ParseArea(const std::string& text, const char* unknown, std::ostream& err);

// A system's number, 1 to 6, or a field index of the table, which counts the same: the value
// of the option.
std::optional<int> ParseSystemNumber(const std::string& option, const std::string& text,
                                     std::ostream& err);

}  // namespace quorlex::cli
