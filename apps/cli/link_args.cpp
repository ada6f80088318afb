/*
 * Turns the words of the meter commands into link and selection options, checks how they combine,
 * and lays the chosen link over a read request built from the settings. ParseMeterArgs fills
 * LinkArgs and a ReadSelection; ApplyLinkArgs then copies only the given words onto the request's
 * link and lets SetLinkType settle the line kind; ParseShortDate turns a DD.MM.YY word into a
 * packed stamp for --range.
 */
#include "link_args.h"

#include <charconv>
#include <filesystem>

#include "shell/read_order.h"
#include "stats/model.h"

namespace quorlex::cli {

namespace {

// The whole text must be a decimal T within [min, max]: trailing characters, an empty text,
// overflow of T or a value outside the bounds give nullopt, so "12a" fails, and so does "0" when
// min is 1.
template <typename T>
std::optional<T> Number(const std::string& text, T min, T max) {
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < min || value > max)
        return std::nullopt;
    return value;
}

}  // namespace

void ApplyLinkArgs(ReadRequest& request, const AppSettings& settings, const LinkArgs& link) {
    LinkConfig& line = request.link;
    // The line kind starts as the request's own, taken from the settings, and changes only when
    // link words name a line.
    LinkType type = line.type;
    // TCP is checked first; ParseMeterArgs already refuses it together with --serial, --device or
    // --modem, and it sets tcpPort whenever tcpHost is set.
    if (link.tcpHost) {
        type = LinkType::Tcp;
        line.host = *link.tcpHost;
        line.port = *link.tcpPort;
    } else if (link.comPort || link.device || link.modem) {
        // --modem makes the kind Modem whatever port words come with it; a COM number also sets
        // the device path the settings map it to, and an explicit --device then overrides that
        // path.
        type = link.modem ? LinkType::Modem : LinkType::Serial;
        if (link.comPort) {
            line.comPort = *link.comPort;
            line.device = DevicePathOf(settings, *link.comPort);
        }
        if (link.device) line.device = *link.device;
    }
    // These apply whatever the line kind; --address is already bounded to 0..255, so the narrowing
    // to a byte keeps its value.
    if (link.baud) line.baudRate = *link.baud;
    if (link.phone) line.dial.phoneNo = *link.phone;
    if (link.pulse) line.dial.pulseDial = true;
    if (link.address) request.address = std::uint8_t(*link.address);
    // The file's path is printed whole, wherever the command was run from.
    if (link.dataDir) request.dataFolder = std::filesystem::absolute(*link.dataDir);
    // Called after every field above is set, with the kind those fields imply.
    SetLinkType(line, settings, type);
}

std::optional<PackedStamp> ParseShortDate(const std::string& text) {
    // Only the exact shape DD.MM.YY passes: "1.2.24" fails on its length, and "01-02-24" on its
    // separators.
    if (text.size() != 8 || text[2] != '.' || text[5] != '.') return std::nullopt;
    const auto day = Number<unsigned>(text.substr(0, 2), 1, 31);
    const auto month = Number<unsigned>(text.substr(3, 2), 1, 12);
    const auto year = Number<unsigned>(text.substr(6, 2), 0, 99);
    if (!day || !month || !year) return std::nullopt;
    // Two-digit years map to 2000..2099, so year 99 becomes 2099.
    const Date date{std::chrono::year{2000 + int(*year)}, std::chrono::month{*month},
                    std::chrono::day{*day}};
    // A day the month lacks is a typing error, not a bound.
    if (!date.ok()) return std::nullopt;
    return DateToKey(date);
}

std::optional<MeterArgs> ParseMeterArgs(const std::vector<std::string>& args, bool withSelection,
                                        std::string& error) {
    MeterArgs result;
    LinkArgs& link = result.link;
    ReadSelection selection;
    int selections = 0;
    bool areaGiven = false;
    std::size_t i = 0;
    // fail stores the reason and returns an empty result, so each check below can return it in one
    // statement.
    const auto fail = [&](std::string reason) {
        error = std::move(reason);
        return std::optional<MeterArgs>{};
    };
    // value takes the word after an option and advances i past it; when no word follows, it sets
    // the error and returns nullopt, which the caller returns as the result.
    const auto value = [&](const std::string& option) -> std::optional<std::string> {
        if (i + 1 >= args.size()) {
            error = "не задано значение параметра " + option;
            return std::optional<std::string>{};
        }
        return std::optional<std::string>{args[++i]};
    };
    for (; i < args.size(); ++i) {
        const std::string& word = args[i];
        if (word == "--serial") {
            auto text = value(word);
            if (!text) return std::nullopt;
            // Both "COM3" and "3" are accepted; the prefix test is case-sensitive, so "com3" fails
            // as a number.
            const std::string digits = text->starts_with("COM") ? text->substr(3) : *text;
            link.comPort = Number<int>(digits, 1, 255);
            if (!link.comPort) return fail("неверный COM-порт: " + *text + " (COM1..COM255)");
        } else if (word == "--device") {
            auto text = value(word);
            if (!text) return std::nullopt;
            link.device = *text;
        } else if (word == "--baud") {
            auto text = value(word);
            if (!text) return std::nullopt;
            link.baud = Number<std::int32_t>(*text, 1, 4000000);
            if (!link.baud) return fail("неверная скорость: " + *text);
        } else if (word == "--tcp") {
            auto text = value(word);
            if (!text) return std::nullopt;
            // The text is split at its last colon, so "host:502" gives host "host" and port 502,
            // and a text without a colon is refused.
            const auto colon = text->rfind(':');
            if (colon == std::string::npos) return fail("ожидается АДРЕС:ПОРТ: " + *text);
            link.tcpHost = text->substr(0, colon);
            link.tcpPort = Number<std::uint16_t>(text->substr(colon + 1), 1, 65535);
            if (!link.tcpPort) return fail("неверный TCP-порт: " + *text + " (от 1 до 65535)");
        } else if (word == "--modem") {
            link.modem = true;
        } else if (word == "--phone") {
            auto text = value(word);
            if (!text) return std::nullopt;
            link.phone = *text;
        } else if (word == "--pulse") {
            link.pulse = true;
        } else if (word == "--address") {
            auto text = value(word);
            if (!text) return std::nullopt;
            link.address = Number<int>(*text, 0, 255);
            if (!link.address) return fail("неверный сетевой адрес: " + *text + " (от 0 до 255)");
        } else if (word == "--data-dir") {
            auto text = value(word);
            if (!text) return std::nullopt;
            link.dataDir = *text;
        } else if (withSelection && word == "--all") {
            ++selections;
            selection.ReadAll = true;
        } else if (withSelection && word == "--last") {
            ++selections;
            // --last consumes the next two words as hours and days, so two more words must follow
            // it.
            if (i + 2 >= args.size()) return fail("после --last ожидаются ЧАСОВ СУТОК");
            // At most what the larger meter's rings hold; a smaller one reads its whole ring.
            const int mostHours = LayoutOf(Model::Orla).area(Area::Hourly).count;
            const int mostDays = LayoutOf(Model::Orla).area(Area::Daily).count;
            const auto hours = Number<std::int32_t>(args[i + 1], 0, mostHours);
            const auto days = Number<std::int32_t>(args[i + 2], 0, mostDays);
            if (!hours || !days)
                return fail("после --last ожидаются числа ЧАСОВ (0.." + std::to_string(mostHours) +
                            ") СУТОК (0.." + std::to_string(mostDays) + ")");
            i += 2;
            selection.ReadLast = true;
            selection.HourCount = *hours;
            selection.DayCount = *days;
        } else if (withSelection && word == "--range") {
            ++selections;
            if (i + 2 >= args.size()) return fail("после --range ожидаются две даты ДД.ММ.ГГ");
            const auto from = ParseShortDate(args[i + 1]);
            const auto to = ParseShortDate(args[i + 2]);
            if (!from || !to) return fail("неверная дата в --range: " + args[i + (from ? 2 : 1)]);
            i += 2;
            selection.ReadRange = true;
            selection.RangeFrom = *from;
            selection.RangeTo = *to;
        } else if (withSelection && (word == "--hourly" || word == "--daily" || word == "--monthly")) {
            // Area words only mark which archives to read; whether they go with --range is checked
            // after the loop.
            areaGiven = true;
            (word == "--hourly" ? selection.ReadHours
                                : word == "--daily" ? selection.ReadDays : selection.ReadMonths) = true;
        } else {
            return fail("неизвестный параметр: " + word);
        }
    }
    // The line checks come before the selection checks, so they apply to current and search as
    // well.
    if ((link.comPort ? 1 : 0) + (link.device ? 1 : 0) + (link.tcpHost ? 1 : 0) > 1)
        return fail("укажите одну линию: --serial, --device или --tcp");
    if (link.modem && link.tcpHost)
        return fail("модем подключается к COM-порту, не к TCP/IP");
    if (!withSelection) return result;
    if (selections != 1)
        return fail("укажите одно из: --all, --last ЧАСОВ СУТОК, --range С ПО");
    if (areaGiven && !selection.ReadRange)
        return fail("--hourly, --daily и --monthly относятся к --range");
    // For --all, --last and a --range without area words, every archive is read: hours, days and
    // months.
    if (selection.ReadAll || selection.ReadLast || !areaGiven)
        selection.ReadHours = selection.ReadDays = selection.ReadMonths = true;
    // A reversed range is not refused but shrunk to its start, so only the start day is read.
    if (selection.ReadRange && selection.RangeTo < selection.RangeFrom)
        selection.RangeTo = selection.RangeFrom;
    result.selection = selection;
    return result;
}

}  // namespace quorlex::cli
