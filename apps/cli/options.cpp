/*
 * Checks a command's words against the option sets the command passes in and collects them into
 * Options, failing on the first problem with a message on err. It also turns an area word and a
 * one-digit system number into values. ParseOptions makes one pass over args, where a word
 * starting with -- names an option and any other word is the file, then a second pass that
 * requires every value option.
 */
#include "options.h"

#include <ostream>

#include "stats/dev_info.h"

namespace quorlex::cli {

std::optional<Options> ParseOptions(const std::vector<std::string>& args,
                                    const std::set<std::string>& valueOptions,
                                    const std::set<std::string>& flagOptions, std::ostream& err,
                                    const std::set<std::string>& optionalValues) {
    Options options;
    bool haveFile = false;
    const auto wrong = [&err](const std::string& problem) {
        err << problem << '\n';
        return std::nullopt;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& word = args[i];
        // A bare "--" has size 2, so it is taken as the file name, not as an option.
        if (word.size() > 2 && word.starts_with("--")) {
            const std::string name = word.substr(2);
            const bool takesValue = valueOptions.count(name) || optionalValues.count(name);
            if (!flagOptions.count(name) && !takesValue)
                return wrong("неизвестный параметр: " + word);
            if (takesValue && i + 1 >= args.size())
                return wrong("не задано значение параметра " + word);
            // emplace and insert leave an existing entry alone and report false, which is how a
            // repeat is caught; ++i consumes the next word as the value even if it begins with --.
            const bool fresh = takesValue ? options.values.emplace(name, args[++i]).second
                                          : options.flags.insert(name).second;
            if (!fresh) return wrong("параметр " + word + " указан дважды");
        } else if (!haveFile) {
            options.file = word;
            haveFile = true;
        } else {
            return wrong("лишний аргумент: " + word);
        }
    }
    if (!haveFile) return wrong("не указан файл");
    for (const std::string& name : valueOptions)
        if (!options.values.count(name)) return wrong("не указан параметр --" + name);
    return options;
}

std::optional<DataType> ParseArea(const std::string& text, const char* unknown, std::ostream& err) {
    if (text == "hourly") return DataType::Hourly;
    if (text == "daily") return DataType::Daily;
    if (text == "monthly") return DataType::Monthly;
    err << unknown << ": " << text << " (hourly, daily или monthly)\n";
    return std::nullopt;
}

std::optional<int> ParseSystemNumber(const std::string& option, const std::string& text,
                                     std::ostream& err) {
    // Only a single digit passes: "3" gives '3' - '0' = 3, while "10" fails on its size.
    if (text.size() == 1 && text[0] >= '1' && text[0] <= '0' + kMaxSystems) return text[0] - '0';
    err << "неверное значение --" << option << ": " << text << " (от 1 до " << kMaxSystems << ")\n";
    return std::nullopt;
}

}  // namespace quorlex::cli
