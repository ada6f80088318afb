// The line tools on the command line: the adapter Karbo's files, the signal level of a GSM
// modem and the list of COM ports. Ctrl+C (and SIGTERM, SIGHUP) stops a transfer or the
// polling, as the tools' windows do.
#include <unistd.h>

#include <charconv>
#include <filesystem>
#include <iostream>

#include "command.h"
#include "link_args.h"
#include "shell/program_folders.h"
#include "stop_on_signals.h"
#include "terminal_observer.h"
#include "tools/gsm_signal.h"
#include "tools/karbo_transfer.h"
#include "tools/port_tools.h"
#include "tools/tool_line.h"
#include "tools/tool_timing.h"

namespace quorlex::cli {

namespace {

struct ToolArgs {
    AppSettings settings;
    std::filesystem::path dataFolder;
    LinkArgs link;
};

// The words of a tool: a COM port (--serial COMn or --device PATH), and where allowed a speed
// and a data folder. nullopt after a usage error, told on err.
std::optional<ToolArgs> ParseToolArgs(const std::vector<std::string>& args, bool withBaud,
                                      bool withDataDir, std::ostream& err) {
    std::string error;
    const auto parsed = ParseMeterArgs(args, false, error);
    if (!parsed) {
        err << error << '\n';
        return std::nullopt;
    }
    const LinkArgs& link = parsed->link;
    if (link.tcpHost || link.modem || link.phone || link.pulse || link.address ||
        (link.baud && !withBaud) || (link.dataDir && !withDataDir)) {
        err << "параметры линии здесь: --serial COMn или --device ПУТЬ"
            << (withBaud ? ", --baud N" : "") << (withDataDir ? ", --data-dir ПАПКА" : "") << '\n';
        return std::nullopt;
    }
    const ProgramFolders folders = LocateProgramFolders();
    ToolArgs tool{ReadAppSettings(IniFile(folders.settingsFile)), folders.data, link};
    if (link.dataDir) tool.dataFolder = std::filesystem::absolute(*link.dataDir);
    return tool;
}

// The tool's line: the port of the words, else defaultPort, at the speed of the words or baud.
LinkConfig LineOf(const ToolArgs& tool, int defaultPort, std::int32_t baud) {
    LinkConfig line = ToolLine(tool.settings, tool.link.comPort.value_or(defaultPort),
                               tool.link.baud.value_or(baud));
    if (tool.link.device) line.device = *tool.link.device;
    return line;
}

// An adapter transfer on a terminal: log lines and messages on stderr, files kept.
class TerminalKarbo : public KarboObserver {
public:
    explicit TerminalKarbo(std::ostream& log) : log_(log) {}
    void SetStatusText(const std::string& text) override {
        if (!text.empty()) log_ << LogLine(text) << '\n';
    }
    void ShowProgress(int, int) override {}
    void HideProgress() override {}
    void ShowMessage(const std::string& text) override { log_ << LogLine(text) << '\n'; }
    void AddLogLine(const std::string& text) override { log_ << LogLine(text) << '\n'; }
    void FileRead(const KarboFile& file) override { paths.push_back(file.savedPath); }

    std::vector<std::string> paths;

private:
    std::ostream& log_;
};

// Leading file numbers of "adapter read N..."; the rest are the line's words.
std::optional<std::vector<int>> TakeFileNumbers(std::vector<std::string>& words) {
    std::vector<int> numbers;
    while (!words.empty()) {
        const std::string& word = words.front();
        int n = 0;
        const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), n);
        if (ec != std::errc{} || end != word.data() + word.size()) break;
        if (n < 1 || n > 255) return std::nullopt;
        numbers.push_back(n);
        words.erase(words.begin());
    }
    return numbers;
}

// A GSM polling on a terminal: one line per answer on stdout. Output that no longer reaches
// its destination (a full disc, a closed pipe) ends the polling: nobody sees the answers.
class TerminalGsm : public GsmObserver {
public:
    TerminalGsm(std::ostream& out, std::ostream& err, std::stop_source stop)
        : out_(out), err_(err), stop_(std::move(stop)) {}
    void Connected() override {}
    void Disconnected() override {}
    void ShowLevel(const SignalLevel& level) override {
        if (!(out_ << level.text << '\t' << ColourName(level.colour) << std::endl))
            stop_.request_stop();
    }
    void ShowError(const std::string& text) override {
        failed = true;
        err_ << LogLine(text) << '\n';
    }

    bool failed = false;

private:
    std::ostream& out_;
    std::ostream& err_;
    std::stop_source stop_;
};

}  // namespace

int RunAdapter(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty() || (args[0] != "list" && args[0] != "read")) {
        err << "укажите list или read\n";
        return kUsageError;
    }
    const bool read = args[0] == "read";
    std::vector<std::string> words(args.begin() + 1, args.end());
    const auto numbers = TakeFileNumbers(words);
    if (!numbers || (read && numbers->empty()) || (!read && !numbers->empty())) {
        err << (read ? "номера файлов адаптера: от 1 до 255" : "у list нет номеров файлов") << '\n';
        return kUsageError;
    }
    const auto tool = ParseToolArgs(words, false, read, err);
    if (!tool) return kUsageError;

    std::stop_source stop;
    const StopOnSignals signals(stop);
    TerminalKarbo observer(err);
    KarboTransfer transfer(LineOf(*tool, 1, kAdapterBaud), observer, stop.get_token());
    const auto catalog = transfer.ReadCatalog();
    if (!catalog) return kDeviceError;
    if (!read) {
        for (const KarboListLine& line : KarboList(*catalog)) out << line.text << '\n';
        return kOk;
    }
    std::error_code ec;
    std::filesystem::create_directories(tool->dataFolder, ec);
    const int files = transfer.ReadFiles(*catalog, *numbers, tool->dataFolder);
    bool written = true;
    for (const std::string& path : observer.paths) {
        if (!path.empty()) out << path << '\n';
        written = written && !path.empty();
    }
    return files == static_cast<int>(numbers->size()) && written ? kOk : kDeviceError;
}

int RunGsm(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const auto tool = ParseToolArgs(args, true, false, err);
    if (!tool) return kUsageError;
    std::stop_source stop;
    const StopOnSignals signals(stop);
    TerminalGsm observer(out, err, stop);
    PollGsmSignal(LineOf(*tool, tool->settings.comPort, BaudRateOf(tool->settings.baudRate)),
                  observer, stop.get_token());
    return observer.failed ? kDeviceError : kOk;
}

int RunPorts(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (!args.empty()) {
        err << "у команды ports нет параметров\n";
        return kUsageError;
    }
    const auto tool = ParseToolArgs(args, false, false, err);
    if (!tool) return kUsageError;
    for (const PortProbe& probe : ProbeComPorts(tool->settings))
        out << probe.hint << " (" << probe.device << ")\n";
    return kOk;
}

}  // namespace quorlex::cli
