// The settings file in the INI profile format: sections in square brackets, "key=value"
// lines, names compared without regard to case, text in Windows-1251 on disk.
//
// Nothing is cached: every read parses the file and every write rewrites it at once, keeping
// every other line, comment and the order of sections and keys. A missing file reads as
// defaults and the first write creates it (and its folder).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace quorlex {

class IniFile {
public:
    // Values longer than this are cut, as the program's 2048-character buffer did.
    static constexpr std::size_t kMaxValueLength = 2047;

    explicit IniFile(std::filesystem::path path);

    const std::filesystem::path& path() const { return path_; }

    // Why a file that is there cannot be read (a folder, a device, no rights); empty when it
    // can be, or when it is missing, which reads as defaults.
    std::string ReadProblem() const;

    // Decimal with an optional minus, or hexadecimal after "0x"; anything else, a number out
    // of the 32-bit range or a missing key gives the default.
    int ReadInteger(std::string_view section, std::string_view key, int defaultValue) const;
    // Any integer other than 0 is true.
    bool ReadBool(std::string_view section, std::string_view key, bool defaultValue) const;
    // The text after "=" without surrounding blanks or one pair of surrounding quotes.
    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view defaultValue) const;
    // Names of the section's keys in file order; none when the section or file is missing.
    std::vector<std::string> ReadKeys(std::string_view section) const;

    // False when the file could not be written; the file is then left as it was.
    bool WriteInteger(std::string_view section, std::string_view key, int value);
    bool WriteBool(std::string_view section, std::string_view key, bool value);
    // Line breaks become blanks; a value with surrounding blanks or quotes is quoted so that
    // it reads back unchanged.
    bool WriteString(std::string_view section, std::string_view key, std::string_view value);

private:
    std::filesystem::path path_;
};

}  // namespace quorlex
