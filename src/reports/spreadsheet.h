// The spreadsheet application as the reports drive it: a private instance with one workbook
// opened from a template. Its members are the automation calls a report makes, in the order
// it makes them; an implementation talks to a real engine, tests put a recorder in its place.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "reports/value_block.h"

namespace quorlex {

// Formats a workbook can be stored in.
enum class DocumentFormat { Xlsx, Xls, Ods, Pdf };

// The format that a file's extension names (letter case aside); none for another extension.
std::optional<DocumentFormat> DocumentFormatOf(const std::filesystem::path& path);

// A failure of the engine, with its message (the text after "Ошибка: [E]").
class SpreadsheetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A copy of the workbook that could not be stored, for the reason its message gives.
class StoreError : public SpreadsheetError {
public:
    using SpreadsheetError::SpreadsheetError;
};

class Spreadsheet {
public:
    // Releases the instance. One that was neither shown nor stored ends with it; a shown one
    // stays with the user, its workbook open and unsaved.
    virtual ~Spreadsheet() = default;

    // Opens the template read-only as a new, untitled workbook.
    virtual void OpenTemplate(const std::filesystem::path& path) = 0;
    // The title of the workbook's window.
    virtual void SetCaption(const std::string& caption) = 0;
    // Whether the workbook has a worksheet at this position (1 is the first).
    virtual bool HasSheet(int sheet) = 0;
    virtual void ProtectSheet(int sheet, const std::string& password) = 0;
    virtual void HideSheet(int sheet) = 0;
    // Locks the workbook's structure: hidden sheets cannot be shown without the password.
    virtual void ProtectStructure(const std::string& password) = 0;
    // All cells of the block into A1:CB80 of the worksheet, in one call.
    virtual void WriteBlock(int sheet, const ValueBlock& block) = 0;
    // Shows the workbook to the user.
    virtual void MakeVisible() = 0;
    // Stores a copy; the file's extension chooses the format (xlsx, xls, ods, pdf). A copy
    // that is stored but not as asked is taken away again (StoreError).
    virtual void StoreCopy(const std::filesystem::path& path) = 0;
};

// Starts a new private instance; throws SpreadsheetError when it cannot be started or reached.
using SpreadsheetStarter = std::function<std::unique_ptr<Spreadsheet>()>;

}  // namespace quorlex
