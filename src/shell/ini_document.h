// One settings file held as its lines, to look values up and to change one key while every
// other line stays as it was, byte for byte. Works on the file's own bytes (Windows-1251).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorlex {

class IniDocument {
public:
    static IniDocument Parse(std::string_view bytes);
    std::string Serialize() const;

    // The text after the first "=" of the key's line in the first section of that name,
    // without surrounding blanks.
    std::optional<std::string> Value(std::string_view section, std::string_view key) const;
    std::vector<std::string> Keys(std::string_view section) const;

    // Replaces the key's line, or adds it after the section's last line, or adds the section
    // at the end of the file.
    void Set(std::string_view section, std::string_view key, std::string_view value);

private:
    static constexpr std::size_t npos = std::string::npos;
    std::size_t FindSection(std::string_view section) const;
    std::size_t SectionEnd(std::size_t header) const;
    std::size_t FindKey(std::size_t header, std::string_view key) const;

    // A line keeps its own end ("\r\n", "\n", or none for the last line of a file without a
    // final line break), so that a file the program changes keeps every other byte.
    struct Line {
        std::string text;
        std::string end;
    };
    std::vector<Line> lines_;
    std::string lineEnd_ = "\r\n";  // new lines get the file's first line end, new files "\r\n"
};

// Names compare without regard to the case of Latin and Cyrillic letters.
bool SameName(std::string_view a, std::string_view b);

}  // namespace quorlex
