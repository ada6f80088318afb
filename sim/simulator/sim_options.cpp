/*
 * Turns the simulator's command-line arguments into SimOptions. ParseSimOptions walks the list
 * once, setting boolean flags directly and taking role flags that exclude one another. For each
 * option in kValueOptions it reads the next argument through small parsers that give nothing on
 * bad input. Per-meter options apply to the most recent --meter, so argument order matters. After
 * the walk it checks the combination of connection points, settings file, role, meters and modem,
 * and adds a meter at address 0 when none was given. Failures leave a message in the caller's
 * string and return no options.
 */
#include "simulator/sim_options.h"

#include <algorithm>
#include <charconv>
#include <ctime>
#include <limits>
#include <string_view>
#include <utility>

namespace quorlex {

namespace {

// The whole text must be one number within [min, max]; leading spaces, a trailing suffix and
// out-of-range values all fail, and a value the type cannot hold fails through ec.
template <typename Number>
std::optional<Number> ParseNumber(const std::string& text, Number min, Number max) {
    Number value{};
    const char* end = text.data() + text.size();
    const auto [stop, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc{} || stop != end || value < min || value > max) return std::nullopt;
    return value;
}

// Model names match only in lower case, so 'Brena' is rejected.
std::optional<Model> ParseModel(const std::string& text) {
    if (text == "brena") return Model::Brena;
    if (text == "orla") return Model::Orla;
    return std::nullopt;
}

// Splits at most maxParts - 1 times and leaves the rest, separators included, as the last part:
// 'a:b:c:d' with 3 parts gives 'a', 'b', 'c:d'. Empty text gives one empty part, never none.
std::vector<std::string> Split(const std::string& text, char separator, std::size_t maxParts) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (parts.size() + 1 < maxParts) {
        const auto at = text.find(separator, start);
        if (at == std::string::npos) break;
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    parts.push_back(text.substr(start));
    return parts;
}

// ADDR:MODEL[:FILE]; the file name may itself hold colons.
std::optional<MeterChoice> ParseMeter(const std::string& text) {
    // With three parts at most, '3:orla:a:b' gives address 3, model orla and file 'a:b'.
    const auto parts = Split(text, ':', 3);
    // Address and model are required; a third part, even an empty one, becomes the file.
    if (parts.size() < 2) return std::nullopt;
    const auto address = ParseNumber<int>(parts[0], 0, 255);
    const auto model = ParseModel(parts[1]);
    if (!address || !model) return std::nullopt;
    MeterChoice choice;
    choice.address = static_cast<std::uint8_t>(*address);
    choice.model = *model;
    if (parts.size() == 3) choice.file = parts[2];
    return choice;
}

// "now" (the computer's local time) or YYYY-MM-DDTHH:MM.
std::optional<fixtures::Clock> ParseClock(const std::string& text) {
    // The current local time keeps its seconds, while the dated form below always sets them to 0.
    if (text == "now") {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        return fixtures::Clock{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                               local.tm_hour,        local.tm_min,     local.tm_sec};
    }
    // The separators are checked at fixed places, then each field is range-checked alone, so day
    // 31 passes for every month.
    if (text.size() != 16 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':')
        return std::nullopt;
    const auto year = ParseNumber<int>(text.substr(0, 4), 2000, 2099);
    const auto month = ParseNumber<int>(text.substr(5, 2), 1, 12);
    const auto day = ParseNumber<int>(text.substr(8, 2), 1, 31);
    const auto hour = ParseNumber<int>(text.substr(11, 2), 0, 23);
    const auto minute = ParseNumber<int>(text.substr(14, 2), 0, 59);
    if (!year || !month || !day || !hour || !minute) return std::nullopt;
    return fixtures::Clock{*year, *month, *day, *hour, *minute, 0};
}

// KIND,count=N or KIND,rate=P.
bool ParseFault(const std::string& text, FaultPlan& plan) {
    // The kind is the text before the first comma, and its setting splits at the first '=':
    // 'noise,rate=0.5' sets the noise rate to 0.5.
    const auto parts = Split(text, ',', 2);
    const auto fault = FaultFromName(parts[0]);
    // An unknown kind or a missing comma both fail.
    if (!fault || parts.size() != 2) return false;
    const auto setting = Split(parts[1], '=', 2);
    if (setting.size() != 2) return false;
    if (setting[0] == "count") {
        const auto count = ParseNumber<int>(setting[1], 0, std::numeric_limits<int>::max());
        if (!count) return false;
        // count and rate are separate fields, so two --fault options for one kind can set both.
        plan[*fault].count = *count;
        return true;
    }
    if (setting[0] == "rate") {
        // The rate must lie within 0..1.
        const auto rate = ParseNumber<double>(setting[1], 0.0, 1.0);
        if (!rate) return false;
        plan[*fault].rate = *rate;
        return true;
    }
    return false;
}

std::optional<std::vector<DialAnswer>> ParseDialAnswers(const std::string& text) {
    std::vector<DialAnswer> answers;
    // Each comma-separated word must be one of the four answers; empty text or an empty word
    // fails, since Split always yields at least one part.
    for (const std::string& word : Split(text, ',', std::numeric_limits<std::size_t>::max())) {
        if (word == "connect")
            answers.push_back(DialAnswer::Connect);
        else if (word == "busy")
            answers.push_back(DialAnswer::Busy);
        else if (word == "no-carrier")
            answers.push_back(DialAnswer::NoCarrier);
        else if (word == "silent")
            answers.push_back(DialAnswer::Silent);
        else
            return std::nullopt;
    }
    return answers;
}

std::optional<std::vector<GsmAnswer>> ParseGsmAnswers(const std::string& text) {
    std::vector<GsmAnswer> answers;
    // '23,error' gives level 23 then an error; any bad word rejects the whole list.
    for (const std::string& word : Split(text, ',', std::numeric_limits<std::size_t>::max())) {
        const auto answer = ParseGsmAnswer(word);
        if (!answer) return std::nullopt;
        answers.push_back(*answer);
    }
    return answers;
}

// Options that take the next argument as their value; a name not here, not in kRoles and not a
// boolean flag is reported as unknown.
constexpr std::string_view kValueOptions[] = {
    "--meter",       "--ident", "--version",  "--serial-number", "--days", "--clock",
    "--tcp",         "--bind",  "--baud",     "--latency",       "--dial", "--drop-after",
    "--dial-delay",  "--guard", "--fault",    "--delay",         "--seed", "--noise-bytes",
    "--dial-report", "--csq",   "--settings",
};

// The roles other than meters, by their options.
constexpr std::pair<std::string_view, LineRole> kRoles[] = {
    {"--adapter", LineRole::Adapter}, {"--gsm", LineRole::Gsm}, {"--loopback", LineRole::Loopback}};

}  // namespace

// Help text, in Russian like the error messages, describing the options parsed below.
std::string SimUsage() {
    return "Использование: quorlex-sim [параметры]\n"
           "Имитатор теплосчётчиков Vesko на одной линии связи: отвечает на кадры протокола\n"
           "через псевдотерминал (как COM-порт) и/или TCP-порт (как преобразователь\n"
           "RS-232/485 - Ethernet). Адреса точек подключения выводятся строками\n"
           "\"tcp АДРЕС:ПОРТ\" и \"pty ПУТЬ\"; работа до сигнала INT или TERM.\n"
           "\n"
           "Приборы (без --meter: один сгенерированный Vesko-Brena с адресом 0, как у\n"
           "Quorlex по умолчанию; поиск приборов опрашивает адреса 1..127):\n"
           "  --meter АДРЕС:МОДЕЛЬ[:ФАЙЛ]  прибор с сетевым адресом 0..255, модель brena или\n"
           "                               orla; память из файла статистики, иначе\n"
           "                               сгенерированная\n"
           "  --ident ТЕКСТ                идентификация последнего --meter\n"
           "  --version ТЕКСТ              версия последнего --meter\n"
           "  --serial-number N            заводской номер сгенерированного прибора\n"
           "  --days N                     сгенерированный прибор хранит архивы N суток\n"
           "  --clock now|ГГГГ-ММ-ДДTЧЧ:ММ  часы сгенерированного прибора: архивы кончаются\n"
           "                               этим часом (now - время компьютера); часы каждого\n"
           "                               прибора идут дальше с запуска имитатора\n"
           "\n"
           "Точки подключения (хотя бы одна):\n"
           "  --tcp ПОРТ                   слушать TCP-порт; 0 - любой свободный\n"
           "  --bind АДРЕС                 адрес для TCP (по умолчанию 127.0.0.1)\n"
           "  --pty                        открыть псевдотерминал\n"
           "  --settings ФАЙЛ              записать в файл настроек Quorlex.ini линию к\n"
           "                               имитатору: TCP/IP, адрес и порт, сетевой адрес\n"
           "                               первого прибора; прочие настройки файла остаются\n"
           "\n"
           "Линия:\n"
           "  --baud N                     темп ответов N бод, 10 бит на байт, с учётом\n"
           "                               времени запроса; 0 - без задержек (по умолчанию)\n"
           "  --latency МС                 задержка ответа прибора\n"
           "  --drop-after N               разрывать TCP-соединение, когда приходит кадр N+1\n"
           "\n"
           "Вместо приборов на линии (одно из):\n"
           "  --adapter                    адаптер Karbo с файлами, собранными с приборов:\n"
           "                               [001] Vesko-Orla №765432 (без суточной части),\n"
           "                               файлы других приборов (коды 2..4) под номерами 2,\n"
           "                               4, 5, [007] Vesko-Brena №1234567, [009]\n"
           "                               Vesko-Brena №12345, [012] с нулевой длиной в\n"
           "                               каталоге; сбои --fault действуют и на него\n"
           "  --gsm                        GSM-модем, отвечающий на \"AT+CSQ\"\n"
           "  --csq СПИСОК                 ответы на \"AT+CSQ\" по порядку, последний\n"
           "                               повторяется: уровень 0..99, error или silent\n"
           "                               (без ответа); по умолчанию 23\n"
           "  --loopback                   заглушка: всё посланное возвращается\n"
           "  --swallow                    заглушка без возврата: байты пропадают\n"
           "\n"
           "Модем (Hayes) перед приборами:\n"
           "  --modem                      включить модем\n"
           "  --modem-echo                 эхо команд (и у --gsm)\n"
           "  --modem-lower                ответы строчными буквами\n"
           "  --dial СПИСОК                ответы на набор номера по порядку, последний\n"
           "                               повторяется: connect, busy, no-carrier, silent\n"
           "                               (без ответа); по умолчанию connect\n"
           "  --dial-delay МС              время от набора до ответа (2000)\n"
           "  --dial-report СТРОКИ         строки модема перед ответом на набор, через\n"
           "                               запятую: CARRIER 28800,PROTOCOL: LAP-M\n"
           "  --guard МС                   защитная пауза вокруг \"+++\" (400)\n"
           "\n"
           "Сбои в ответах (повторяемы при том же --seed):\n"
           "  --fault ВИД,count=N          первые N ответов со сбоем\n"
           "  --fault ВИД,rate=P           каждый ответ со сбоем с вероятностью P (0..1)\n"
           "        виды: noise (мусор перед ответом), checksum (неверная сумма),\n"
           "        address (неверная проверка адреса), length (длина больше 70),\n"
           "        silence (нет ответа), short (данных меньше, чем запрошено),\n"
           "        delay (ответ опаздывает на --delay)\n"
           "  --noise-bytes N              байтов мусора (3)\n"
           "  --delay МС                   опоздание ответа при сбое delay (1000)\n"
           "  --seed N                     начальное число для случайных сбоев (1)\n"
           "\n"
           "  --help                       эта справка\n";
}

std::optional<SimOptions> ParseSimOptions(const std::vector<std::string>& args,
                                          std::string& error) {
    SimOptions options;
    SimConfig& config = options.config;
    constexpr int kIntMax = std::numeric_limits<int>::max();
    // Each pass handles one option and, for value options, also consumes its value.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        const auto flag = [&](const char* n) { return name == n; };
        // --help returns at once with whatever was parsed so far, skipping the final checks, so it
        // needs no connection point.
        if (flag("--help")) {
            options.help = true;
            return options;
        }
        if (flag("--pty")) {
            config.pty = true;
            continue;
        }
        if (flag("--modem")) {
            config.line.modem = true;
            continue;
        }
        if (flag("--modem-echo")) {
            config.line.modemOptions.echo = true;
            continue;
        }
        if (flag("--modem-lower")) {
            config.line.modemOptions.lowerCase = true;
            continue;
        }
        if (flag("--swallow")) {
            config.swallow = true;
            continue;
        }
        // A role flag may repeat its own role but not name a second one: '--gsm --gsm' is
        // accepted, '--gsm --adapter' fails.
        if (const auto role = std::find_if(std::begin(kRoles), std::end(kRoles),
                                           [&](const auto& r) { return r.first == name; });
            role != std::end(kRoles)) {
            if (config.role != LineRole::Meters && config.role != role->second) {
                error = "Укажите одно из: --adapter, --gsm, --loopback";
                return std::nullopt;
            }
            config.role = role->second;
            continue;
        }
        // Only names not handled above reach this lookup.
        if (std::find(std::begin(kValueOptions), std::end(kValueOptions), name) ==
            std::end(kValueOptions)) {
            // quorlex-cli's --serial names a port; the meter's number is --serial-number here.
            error = "Неизвестный параметр " + name +
                    (name == "--serial" ? ": заводской номер задается --serial-number" : "");
            return std::nullopt;
        }
        // A value option given as the last argument has no value.
        if (i + 1 >= args.size()) {
            error = "Не задано значение параметра " + name;
            return std::nullopt;
        }
        // The next argument is taken even if it starts with '--', so '--bind --pty' binds to the
        // text '--pty'.
        const std::string& value = args[++i];
        // Writes out only on success; on failure ok ends the parse before the field is used.
        const auto number = [&](int min, int max, int& out) {
            const auto n = ParseNumber<int>(value, min, max);
            if (n) out = *n;
            return n.has_value();
        };
        const auto lastMeter = [&]() -> MeterChoice* {
            return options.meters.empty() ? nullptr : &options.meters.back();
        };
        // ok stays true for branches that store text without parsing it, such as --bind and
        // --settings.
        bool ok = true;
        int n = 0;
        if (flag("--meter")) {
            const auto choice = ParseMeter(value);
            // Each --meter appends a meter; repeated addresses are not checked here.
            if ((ok = choice.has_value())) options.meters.push_back(*choice);
        } else if (flag("--ident") || flag("--version") || flag("--serial-number") ||
                   flag("--days") || flag("--clock")) {
            // Per-meter options change the last meter: in '--meter 1:brena --days 10 --meter
            // 2:orla' only meter 1 gets ten days.
            MeterChoice* meter = lastMeter();
            if (!meter) {
                error = "Параметр " + name + " относится к прибору: сначала --meter";
                return std::nullopt;
            }
            if (flag("--ident")) meter->identification = value;
            if (flag("--version")) meter->version = value;
            if (flag("--serial-number")) {
                // The serial number accepts the whole unsigned 32-bit range.
                const auto serial =
                    ParseNumber<std::uint32_t>(value, 0, std::numeric_limits<std::uint32_t>::max());
                if ((ok = serial.has_value())) meter->serial = *serial;
            }
            // Days range from 0 to 36500.
            if (flag("--days") && (ok = number(0, 36500, n))) meter->days = n;
            if (flag("--clock")) {
                const auto clock = ParseClock(value);
                if ((ok = clock.has_value())) meter->clock = *clock;
            }
        } else if (flag("--tcp")) {
            // Any value in 0..65535 fits the 16-bit port.
            if ((ok = number(0, 65535, n))) config.tcpPort = static_cast<std::uint16_t>(n);
        } else if (flag("--bind")) {
            config.bindAddress = value;
        } else if (flag("--settings")) {
            options.settingsFile = value;
        } else if (flag("--baud")) {
            ok = number(0, 4000000, config.line.baud);
        } else if (flag("--latency")) {
            ok = number(0, kIntMax, config.line.latencyMs);
        } else if (flag("--drop-after")) {
            ok = number(0, kIntMax, config.line.dropAfterFrames);
        } else if (flag("--dial")) {
            const auto answers = ParseDialAnswers(value);
            if ((ok = answers.has_value())) config.line.modemOptions.dialAnswers = *answers;
        } else if (flag("--dial-report")) {
            // The report splits at every comma; empty text gives one empty line.
            config.line.modemOptions.dialReport =
                Split(value, ',', std::numeric_limits<std::size_t>::max());
        } else if (flag("--dial-delay")) {
            ok = number(0, kIntMax, config.line.modemOptions.answerDelayMs);
        } else if (flag("--guard")) {
            ok = number(0, kIntMax, config.line.modemOptions.guardMs);
        } else if (flag("--csq")) {
            const auto answers = ParseGsmAnswers(value);
            if ((ok = answers.has_value())) config.gsmAnswers = *answers;
        } else if (flag("--fault")) {
            ok = ParseFault(value, config.faults);
        } else if (flag("--noise-bytes")) {
            // At least one noise byte is required.
            ok = number(1, 1000, config.faults.noiseBytes);
        } else if (flag("--delay")) {
            ok = number(0, kIntMax, config.faults.delayMs);
        } else if (flag("--seed")) {
            // The seed accepts the whole unsigned 32-bit range.
            const auto seed =
                ParseNumber<std::uint32_t>(value, 0, std::numeric_limits<std::uint32_t>::max());
            if ((ok = seed.has_value())) config.faults.seed = *seed;
        }
        if (!ok) {
            error = "Неверное значение параметра " + name + ": " + value;
            return std::nullopt;
        }
    }
    // tcpPort counts as a connection point only when non-zero.
    if (!config.pty && !config.tcpPort) {
        error = "Не задана точка подключения: --tcp ПОРТ и/или --pty";
        return std::nullopt;
    }
    // The settings file describes a TCP line to meters, so it needs a port and the meter role.
    if (!options.settingsFile.empty() && (!config.tcpPort || config.role != LineRole::Meters)) {
        error = "--settings относится к приборам на TCP-порту: укажите --tcp ПОРТ";
        return std::nullopt;
    }
    // Meters and the modem belong to the meter role only.
    if (config.role != LineRole::Meters && (!options.meters.empty() || config.line.modem)) {
        error =
            "--meter и --modem относятся к линии с приборами, не к --adapter, --gsm, --loopback";
        return std::nullopt;
    }
    // Without meters: one at address 0, the program's own default, so that a read with the
    // default settings finds it.
    if (config.role == LineRole::Meters && options.meters.empty()) {
        MeterChoice meter;
        meter.address = 0;
        options.meters.push_back(meter);
    }
    return options;
}

}  // namespace quorlex
