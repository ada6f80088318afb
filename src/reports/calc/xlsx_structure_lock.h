// The workbook structure lock of a stored .xlsx report. The engine's Office Open XML filter
// writes the worksheets' locks but leaves the workbook's out (its workbookProtection element
// names no lockStructure), so anyone could show the hidden sheets of such a file again; the
// lock and its password verifier are put into the workbook part after the file is stored.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quorlex {

// The 16-bit verifier of a password (of ASCII characters) that spreadsheet files keep for a
// worksheet or workbook lock.
std::uint16_t LegacyPasswordVerifier(std::string_view password);

// The workbook part with its structure locked under the verifier: its workbookProtection
// element replaced, or one put before the views and sheets; none for a text that is no
// workbook part.
std::optional<std::string> WithStructureLock(std::string_view workbookXml, std::uint16_t verifier);

// Locks the structure of the stored workbook; the reason when it cannot, with the file left
// as it was.
std::optional<std::string> LockXlsxStructure(const std::filesystem::path& workbook,
                                             std::string_view password);

}  // namespace quorlex
