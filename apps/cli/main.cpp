// quorlex-cli: the program on the command line: decoding of statistics files and the jobs
// against meters, for service and for tests.
#include <csignal>
#include <iostream>

#include "command.h"

namespace {

using quorlex::cli::Command;

constexpr Command kCommands[] = {
    {"scan", "scan ФАЙЛ                     отчет сканирования дампа памяти",
     quorlex::cli::RunScan},
    {"days",
     "days ФАЙЛ --area hourly|daily|monthly [--hide-first]\n"
     "                                   строки списка дат окна статистики",
     quorlex::cli::RunDays},
    {"info", "info ФАЙЛ [--old-brena]       информация о приборе (JSON)", quorlex::cli::RunInfo},
    {"records",
     "records ФАЙЛ --area hourly|daily|monthly --system N [--old-brena]\n"
     "                                   записи архива по системе (JSON Lines)",
     quorlex::cli::RunRecords},
    {"table",
     "table ФАЙЛ --area hourly|daily|monthly --index S\n"
     "                                   таблица записей архива по слотам (индекс 1..6)",
     quorlex::cli::RunTable},
    {"tech", "tech ФАЙЛ                     техническая информация", quorlex::cli::RunTech},
    {"current-file", "current-file ФАЙЛ             текущие показания из памяти таймера файла",
     quorlex::cli::RunCurrentFile},
    {"report",
     "report ФАЙЛ --type hourly|daily|monthly --system N (--day ДД.ММ.ГГ | --from ДД.ММ.ГГ\n"
     "     --to ДД.ММ.ГГ) --out ПУТЬ [--abonent ТЕКСТ] [--address ТЕКСТ] [--hide-first]\n"
     "     [--no-pressure]             отчет по шаблону в файл .xlsx, .xls, .ods или .pdf",
     quorlex::cli::RunReport},
    {"report-cells",
     "report-cells ФАЙЛ (аргументы report без --out)\n"
     "                                   ячейки листа данных отчета: ЯЧЕЙКА, ТИП, ЗНАЧЕНИЕ",
     quorlex::cli::RunReportCells},
    {"read",
     "read [ЛИНИЯ] (--all | --last ЧАСОВ СУТОК | --range ДД.ММ.ГГ ДД.ММ.ГГ [--hourly] [--daily]\n"
     "     [--monthly]) [--data-dir ПАПКА]\n"
     "                                   чтение статистики из прибора в файл",
     quorlex::cli::RunRead},
    {"current", "current [ЛИНИЯ]               текущие показания прибора",
     quorlex::cli::RunCurrent},
    {"search", "search [ЛИНИЯ]                поиск приборов на линии (адреса 1..127)",
     quorlex::cli::RunSearch},
    {"adapter",
     "adapter list [ПОРТ]            список файлов адаптера Karbo\n"
     "  quorlex-cli adapter read N... [ПОРТ] [--data-dir ПАПКА]\n"
     "                                   чтение файлов адаптера в файлы статистики",
     quorlex::cli::RunAdapter},
    {"gsm", "gsm [ПОРТ] [--baud N]          уровень сигнала GSM-модема до Ctrl+C",
     quorlex::cli::RunGsm},
    {"ports", "ports                          доступность портов COM1..COM16",
     quorlex::cli::RunPorts},
};

void PrintUsage(std::ostream& err) {
    err << "Использование: quorlex-cli КОМАНДА ...\n";
    for (const Command& command : kCommands) err << "  quorlex-cli " << command.usage << '\n';
    err << "Файл с расширением .Orla читается как Vesko-Orla, любой другой как Vesko-Brena.\n"
           "ЛИНИЯ: [--serial COMn | --device ПУТЬ] [--baud N] | --tcp АДРЕС:ПОРТ |\n"
           "       --modem --phone НОМЕР [--pulse]; [--address N]. Без ЛИНИИ берется линия из\n"
           "       файла настроек Quorlex.ini. Ctrl+C останавливает чтение.\n"
           "ПОРТ: --serial COMn | --device ПУТЬ; адаптер без ПОРТА на COM1, GSM-модем на порту\n"
           "       и скорости из Quorlex.ini.\n";
}

}  // namespace

int main(int argc, char** argv) {
    // A reader that goes away (head, a closed pager) makes the writes fail, which ends the
    // command with its output error instead of killing it without a word.
    std::signal(SIGPIPE, SIG_IGN);
    const std::vector<std::string> words(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (!words.empty()) {
        for (const Command& command : kCommands) {
            if (words.front() != command.name) continue;
            const std::vector<std::string> args(words.begin() + 1, words.end());
            const int code = command.run(args, std::cout, std::cerr);
            if (code == quorlex::cli::kUsageError) PrintUsage(std::cerr);
            // A full disc or a closed pipe must not pass for a complete listing.
            if (!std::cout.flush()) {
                std::cerr << "Ошибка записи результата команды " << command.name << '\n';
                return quorlex::cli::kOutputError;
            }
            return code;
        }
        std::cerr << "Неизвестная команда: " << words.front() << '\n';
    }
    PrintUsage(std::cerr);
    return quorlex::cli::kUsageError;
}
