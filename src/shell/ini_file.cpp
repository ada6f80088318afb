/*
 * Reads and writes single settings through IniDocument. Each read loads and parses the whole file,
 * looks the value up and converts it. Each write loads the file again, sets one line and stores
 * the result through a temporary file. Names and values go to the document in Windows-1251 and
 * come back as UTF-8, so the document compares the file's own bytes. Reads remove one pair of
 * quotes and Storable adds them where needed, so a value written reads back the same.
 */
#include "shell/ini_file.h"

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>

#include "conversions/system_reason.h"
#include "shell/ini_document.h"
#include "shell/utf8_to_cp1251.h"
#include "stats/cp1251.h"

namespace quorlex {

namespace {

std::optional<IniDocument> Load(const std::filesystem::path& path) {
    std::error_code ec;
    // A folder or a missing path gives no document, as does a stream that fails while reading.
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return std::nullopt;
    return IniDocument::Parse(bytes);
}

std::optional<std::string> Lookup(const std::filesystem::path& path, std::string_view section,
                                  std::string_view key) {
    const auto document = Load(path);
    if (!document) return std::nullopt;
    return document->Value(Utf8ToCp1251(section), Utf8ToCp1251(key));
}

std::optional<int> ParseInteger(std::string_view text) {
    // More than the prefix is needed: "0x" alone falls to the decimal path and fails at 'x'.
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    if (hex) {
        // Eight hexadecimal digits at most; they fill the 32 bits, so 0xFFFFFFFF is -1.
        std::uint32_t value = 0;
        const char* end = text.data() + text.size();
        const auto result = std::from_chars(text.data() + 2, end, value, 16);
        // A sign, a blank or trailing text leaves ptr short of end, and a value above 0xFFFFFFFF
        // overflows; both give no value.
        if (result.ec != std::errc{} || result.ptr != end) return std::nullopt;
        return static_cast<int>(value);
    }
    // An empty text, "12abc" and values beyond the range of int all fail the check below.
    if (!text.empty() && text.front() == '+') return std::nullopt;
    int value = 0;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    if (result.ec != std::errc{} || result.ptr != end) return std::nullopt;
    return value;
}

// The value as it reads back: one pair of surrounding quotes removed.
std::string_view Unquoted(std::string_view value) {
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        return value.substr(1, value.size() - 2);
    return value;
}

std::string Storable(std::string_view utf8) {
    std::string value = Utf8ToCp1251(utf8);
    // Replaced before the checks below, so a value ending in a line break gets quoted for its
    // trailing blank.
    for (char& c : value)
        if (c == '\r' || c == '\n') c = ' ';
    const bool blankEdge = !value.empty() && (value.front() == ' ' || value.front() == '\t' ||
                                              value.back() == ' ' || value.back() == '\t');
    // A value that already starts and ends with '"' is quoted too: "\"a\"" is stored as
    // "\"\"a\"\"", and Unquoted takes back only the outer pair.
    if (blankEdge || Unquoted(value).size() != value.size()) return '"' + value + '"';
    return value;
}

// Writes the whole file beside the old one and then puts it in its place, so that a failed
// write leaves the previous settings intact.
bool Store(const std::filesystem::path& path, const IniDocument& document) {
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    std::filesystem::path temporary = path;
    temporary += ".new";
    {
        // A stream that did not open ignores the write and stays failed after close, so that case
        // also ends in removing the temporary file.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        const std::string bytes = document.Serialize();
        out.write(bytes.data(), std::streamsize(bytes.size()));
        out.close();
        if (!out) {
            std::filesystem::remove(temporary, ec);
            return false;
        }
    }
    // Keep the rights that someone gave the old file.
    const auto previous = std::filesystem::status(path, ec);
    if (!ec && std::filesystem::exists(previous))
        std::filesystem::permissions(temporary, previous.permissions(), ec);
    // On POSIX, rename replaces the old file in one step, so a reader sees either the old content
    // or the new.
    std::filesystem::rename(temporary, path, ec);
    if (ec) std::filesystem::remove(temporary, ec);
    return !ec;
}

}  // namespace

IniFile::IniFile(std::filesystem::path path) : path_(std::move(path)) {}

int IniFile::ReadInteger(std::string_view section, std::string_view key, int defaultValue) const {
    const auto text = Lookup(path_, section, key);
    if (!text) return defaultValue;
    // Quotes come off before parsing, so "\"12\"" reads as 12.
    return ParseInteger(Unquoted(*text)).value_or(defaultValue);
}

std::string IniFile::ReadProblem() const {
    std::error_code ec;
    const auto status = std::filesystem::status(path_, ec);
    // A missing path, or one whose status cannot be taken, reports no problem.
    if (ec || status.type() == std::filesystem::file_type::not_found) return {};
    if (status.type() == std::filesystem::file_type::directory) return "это папка";
    if (status.type() != std::filesystem::file_type::regular) return "это не обычный файл";
    // The trial open finds a regular file that the process may not read.
    std::ifstream in(path_, std::ios::binary);
    if (!in) return SystemReason(errno);
    return {};
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool defaultValue) const {
    // The default goes through as 1 or 0, so it comes back unchanged when the key is missing or is
    // no number; "0x0" reads as false.
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view defaultValue) const {
    const auto text = Lookup(path_, section, key);
    if (!text) return std::string(defaultValue);
    // The cut counts Windows-1251 bytes, one per character, before the conversion to UTF-8.
    return Cp1251ToUtf8(Unquoted(*text).substr(0, kMaxValueLength));
}

std::vector<std::string> IniFile::ReadKeys(std::string_view section) const {
    std::vector<std::string> keys;
    if (const auto document = Load(path_))
        for (const std::string& key : document->Keys(Utf8ToCp1251(section)))
            keys.push_back(Cp1251ToUtf8(key));
    return keys;
}

bool IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    std::error_code ec;
    const bool exists = std::filesystem::exists(path_, ec);
    // A missing file starts from an empty document, which Set fills with the section and key.
    auto document = exists ? Load(path_) : std::optional<IniDocument>(IniDocument{});
    if (!document) return false;  // there but unreadable: rewriting it would lose its content
    // Each write reloads the file, so changes made to it since the last call are kept.
    document->Set(Utf8ToCp1251(section), Utf8ToCp1251(key), Storable(value));
    return Store(path_, *document);
}

bool IniFile::WriteInteger(std::string_view section, std::string_view key, int value) {
    // to_string writes decimal with a '-' for negatives, which ReadInteger's decimal path reads
    // back.
    return WriteString(section, key, std::to_string(value));
}

bool IniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
    return WriteInteger(section, key, value ? 1 : 0);
}

}  // namespace quorlex
