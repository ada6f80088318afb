// quorlex-cli: the program on the command line: decoding of statistics files and the jobs
// against meters, for service and for tests.
#include <algorithm>
#include <csignal>
#include <iostream>

#include "command.h"

namespace {

using quorlex::cli::Command;
using quorlex::cli::UsageNote;

// Dispatch, per-command help and the full usage all read this table; each usage text starts with
// the command's name and follows "quorlex-cli ", continuation lines carry their own indent, and
// the order here is the order of the full listing.
constexpr Command kCommands[] = {
    {"scan", "scan ФАЙЛ                     отчет сканирования дампа памяти", UsageNote::File,
     quorlex::cli::RunScan},
    {"days",
     "days ФАЙЛ --area hourly|daily|monthly [--hide-first]\n"
     "                                   строки списка дат окна статистики",
     UsageNote::File, quorlex::cli::RunDays},
    {"info", "info ФАЙЛ [--old-brena]       информация о приборе (JSON)", UsageNote::File,
     quorlex::cli::RunInfo},
    {"records",
     "records ФАЙЛ --area hourly|daily|monthly --system N [--old-brena]\n"
     "     [--format json|csv]         записи архива по системе (JSON Lines или CSV)",
     UsageNote::File, quorlex::cli::RunRecords},
    {"table",
     "table ФАЙЛ --area hourly|daily|monthly --index S\n"
     "                                   таблица записей архива по слотам (индекс 1..6)",
     UsageNote::File, quorlex::cli::RunTable},
    {"tech", "tech ФАЙЛ                     техническая информация", UsageNote::File,
     quorlex::cli::RunTech},
    {"current-file", "current-file ФАЙЛ             текущие показания из памяти таймера файла",
     UsageNote::File, quorlex::cli::RunCurrentFile},
    {"report",
     "report ФАЙЛ --type hourly|daily|monthly --system N (--day ДД.ММ.ГГ | --from ДД.ММ.ГГ\n"
     "     --to ДД.ММ.ГГ) --out ПУТЬ [--abonent ТЕКСТ] [--address ТЕКСТ] [--hide-first]\n"
     "     [--no-pressure]             отчет по шаблону в файл .xlsx, .xls, .ods или .pdf",
     UsageNote::File, quorlex::cli::RunReport},
    {"report-cells",
     "report-cells ФАЙЛ (аргументы report без --out)\n"
     "                                   ячейки листа данных отчета: ЯЧЕЙКА, ТИП, ЗНАЧЕНИЕ",
     UsageNote::File, quorlex::cli::RunReportCells},
    {"read",
     "read [ЛИНИЯ] (--all | --last ЧАСОВ СУТОК | --range ДД.ММ.ГГ ДД.ММ.ГГ [--hourly] [--daily]\n"
     "     [--monthly]) [--data-dir ПАПКА]\n"
     "                                   чтение статистики из прибора в файл",
     UsageNote::Line, quorlex::cli::RunRead},
    {"current", "current [ЛИНИЯ]               текущие показания прибора", UsageNote::Line,
     quorlex::cli::RunCurrent},
    {"search", "search [ЛИНИЯ]                поиск приборов на линии (адреса 1..127)",
     UsageNote::Line, quorlex::cli::RunSearch},
    {"adapter",
     "adapter list [ПОРТ]            список файлов адаптера Karbo\n"
     "  quorlex-cli adapter read N... [ПОРТ] [--data-dir ПАПКА]\n"
     "                                   чтение файлов адаптера в файлы статистики",
     UsageNote::Port, quorlex::cli::RunAdapter},
    {"gsm", "gsm [ПОРТ] [--baud N]          уровень сигнала GSM-модема до Ctrl+C", UsageNote::Port,
     quorlex::cli::RunGsm},
    {"ports", "ports                          доступность портов COM1..COM16", UsageNote::Port,
     quorlex::cli::RunPorts},
};

// Each note ends in a newline, so PrintUsage can write them back to back and PrintCommandUsage can
// follow one with its closing line.
constexpr std::string_view kFileNote =
    "Файл с расширением .Orla читается как Vesko-Orla, любой другой как Vesko-Brena.\n";
constexpr std::string_view kLineNote =
    "ЛИНИЯ: [--serial COMn | --device ПУТЬ] [--baud N] | --tcp АДРЕС:ПОРТ |\n"
    "       --modem --phone НОМЕР [--pulse]; [--address N]. Без ЛИНИИ берется линия из\n"
    "       файла настроек Quorlex.ini. Ctrl+C останавливает чтение.\n";
constexpr std::string_view kPortNote =
    "ПОРТ: --serial COMn | --device ПУТЬ; адаптер без ПОРТА на COM1, GSM-модем на порту\n"
    "       и скорости из Quorlex.ini.\n";

// File is the fallback after the switch, so any UsageNote value outside the three cases also gets
// the file note.
std::string_view NoteText(UsageNote note) {
    switch (note) {
        case UsageNote::Line:
            return kLineNote;
        case UsageNote::Port:
            return kPortNote;
        case UsageNote::File:
            break;
    }
    return kFileNote;
}

// The full usage: every command's line in table order, then all three notes and the way to ask for
// one command.
void PrintUsage(std::ostream& stream) {
    stream << "Использование: quorlex-cli КОМАНДА ...\n";
    for (const Command& command : kCommands) stream << "  quorlex-cli " << command.usage << '\n';
    stream << kFileNote << kLineNote << kPortNote
           << "Справка по команде: quorlex-cli help КОМАНДА или quorlex-cli КОМАНДА --help\n";
}

void PrintCommandUsage(const Command& command, std::ostream& stream) {
    stream << "Использование: quorlex-cli " << command.usage << '\n'
           << NoteText(command.note) << "Все команды: quorlex-cli --help\n";
}

// A linear search by exact name over the fixed table; nullptr for an unknown name, and the first
// match should two entries share one.
const Command* FindCommand(std::string_view name) {
    const auto found = std::find_if(std::begin(kCommands), std::end(kCommands),
                                    [name](const Command& c) { return c.name == name; });
    return found == std::end(kCommands) ? nullptr : found;
}

// Only these two spellings count; a word such as "help" after a command's name reaches the command
// as an ordinary argument.
bool AsksForHelp(std::string_view word) { return word == "--help" || word == "-h"; }

// The command's exit code once what it printed has reached its destination: a full disc or a
// closed pipe must not pass for a complete listing.
int Delivered(std::string_view commandName, int code) {
    // A stream's flush result reports its whole state, so a write that failed earlier also counts
    // here, not only the final flush.
    if (std::cout.flush()) return code;
    std::cerr << "Ошибка записи результата команды " << commandName << '\n';
    return quorlex::cli::kOutputError;
}

int RunCommand(const Command& command, const std::vector<std::string>& args) {
    // A help word anywhere among the arguments wins over running the command, so "days F --help"
    // prints the usage even when the other words are wrong.
    if (std::any_of(args.begin(), args.end(),
                    [](const std::string& w) { return AsksForHelp(w); })) {
        PrintCommandUsage(command, std::cout);
        return Delivered(command.name, quorlex::cli::kOk);
    }
    const int code = command.run(args, std::cout, std::cerr);
    // On a usage error the usage goes to stderr after the command's own reason line; other
    // failures print only what the command wrote.
    if (code == quorlex::cli::kUsageError) PrintCommandUsage(command, std::cerr);
    return Delivered(command.name, code);
}

// "help" alone, or the usage of the command it names.
int RunHelp(const std::vector<std::string>& words) {
    // words[0] is "help", "--help" or "-h", so "-h days" also shows the usage of days.
    if (words.size() < 2) {
        PrintUsage(std::cout);
        return quorlex::cli::kOk;
    }
    const Command* command = FindCommand(words[1]);
    // An unknown name is reported first, whatever follows it; with a known command, only the first
    // extra word is named.
    if (!command || words.size() > 2) {
        std::cerr << (command ? "лишний аргумент: " + words[2] : "неизвестная команда: " + words[1])
                  << '\n';
        PrintUsage(std::cerr);
        return quorlex::cli::kUsageError;
    }
    PrintCommandUsage(*command, std::cout);
    return quorlex::cli::kOk;
}

}  // namespace

int main(int argc, char** argv) {
    // A reader that goes away (head, a closed pager) makes the writes fail, which ends the
    // command with its output error instead of killing it without a word.
    std::signal(SIGPIPE, SIG_IGN);
    // argv[0], the program's name, is skipped when present; with argc 0 there are no words.
    const std::vector<std::string> words(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (words.empty()) {
        std::cerr << "не указана команда\n";
        PrintUsage(std::cerr);
        return quorlex::cli::kUsageError;
    }
    // Help also passes through Delivered, so a failed stdout turns even a help listing into
    // kOutputError, while a usage error keeps its code when stdout is fine.
    if (words.front() == "help" || AsksForHelp(words.front()))
        return Delivered("help", RunHelp(words));
    if (const Command* command = FindCommand(words.front()))
        return RunCommand(*command, std::vector<std::string>(words.begin() + 1, words.end()));
    std::cerr << "неизвестная команда: " << words.front() << '\n';
    PrintUsage(std::cerr);
    return quorlex::cli::kUsageError;
}
