#include "options.h"

namespace quorlex::cli {

std::optional<Options> ParseOptions(const std::vector<std::string>& args,
                                    const std::set<std::string>& valueOptions,
                                    const std::set<std::string>& flagOptions,
                                    const std::set<std::string>& optionalValues) {
    Options options;
    bool haveFile = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& word = args[i];
        if (word.size() > 2 && word.starts_with("--")) {
            const std::string name = word.substr(2);
            if (flagOptions.count(name)) {
                if (!options.flags.insert(name).second) return std::nullopt;
            } else if ((valueOptions.count(name) || optionalValues.count(name)) &&
                       i + 1 < args.size()) {
                if (!options.values.emplace(name, args[++i]).second) return std::nullopt;
            } else {
                return std::nullopt;
            }
        } else if (!haveFile) {
            options.file = word;
            haveFile = true;
        } else {
            return std::nullopt;
        }
    }
    if (!haveFile) return std::nullopt;
    for (const std::string& name : valueOptions)
        if (!options.values.count(name)) return std::nullopt;
    return options;
}

std::optional<DataType> ParseArea(const std::string& text) {
    if (text == "hourly") return DataType::Hourly;
    if (text == "daily") return DataType::Daily;
    if (text == "monthly") return DataType::Monthly;
    return std::nullopt;
}

}  // namespace quorlex::cli
