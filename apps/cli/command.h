// A command of quorlex-cli: its name, its line of the usage text and the function that runs it.
#pragma once

#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorlex::cli {

// Exit codes.
inline constexpr int kOk = 0;
inline constexpr int kFileError = 1;  // the file cannot be opened or has a wrong size
inline constexpr int kUsageError = 2;
inline constexpr int kDeviceError = 3;  // the meter could not be read, or the read was stopped
inline constexpr int kOutputError = 4;  // what was printed did not reach its destination
inline constexpr int kReportError = 5;  // the spreadsheet engine could not make the report

// What the usage of a command explains below its line.
enum class UsageNote {
    File,  // how a statistics file's model is told
    Line,  // the words of a line to a meter (ЛИНИЯ)
    Port,  // the words of a COM port (ПОРТ)
};

struct Command {
    std::string_view name;
    std::string_view usage;  // arguments and what the command prints
    UsageNote note;
    // args are the words after the command's name; a usage error says on err what is wrong, in
    // a line of its own, and returns kUsageError; main then prints the command's usage.
    int (*run)(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
};

// Decoding of statistics files.
int RunScan(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunDays(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunInfo(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunRecords(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunTable(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunTech(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunCurrentFile(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// Reports.
int RunReport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunReportCells(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// Jobs against a meter.
int RunRead(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunCurrent(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunSearch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The line tools.
int RunAdapter(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunGsm(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunPorts(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace quorlex::cli
