// The device search: asks every address of the line for its identification.
#include <cstdio>

#include "acquisition/read_thread.h"
#include "stats/timer_layout.h"

namespace quorlex {

namespace {

// Addresses 1 to 127 are asked, and 0 is never asked.
constexpr int kLastAddress = 127;

std::string FoundLine(std::string_view model, std::uint32_t serial, int address) {
    char number[16];
    // "%.8u" pads with zeros to eight digits, so 4521 gives "00004521".
    std::snprintf(number, sizeof number, "%.8u", serial);
    return "Найден " + std::string(model) + " № " + number + ", сетевой адрес " +
           std::to_string(address);
}

}  // namespace

JobOutcome TReadThread::Search() {
    observer_.AddLogLine("Поиск устройств...");
    observer_.SetProgressMax(kLastAddress + 1);
    observer_.SetProgressPosition(0);
    int found = 0;
    for (int number = 1; number <= kLastAddress; ++number) {
        const auto address = std::uint8_t(number);
        Status("Поиск устройств - адрес " + std::to_string(number));
        observer_.SetProgressPosition(number);
        const std::string text = frames_->ReadIdentification(address);
        // A meter whose serial number does not come is listed without a stale number.
        const auto report = [&](Model model) {
            ++found;
            std::uint8_t serial[4] = {};
            const auto serialAt = std::uint16_t(TimerPlacesOf(model).serialNumber);
            frames_->ReadTimerMemory(address, serialAt, 4, serial);
            if (frames_->LastError() != 0 || Stopped()) {
                observer_.AddLogLine("Найден " + std::string(ModelName(model)) +
                                     ", сетевой адрес " + std::to_string(number));
            } else {
                observer_.AddLogLine(FoundLine(ModelName(model), ReadU32BE(serial), number));
            }
        };
        // The two checks are independent, so a reply naming both models is reported twice.
        if (text.find("Orla") != std::string::npos) report(Model::Orla);
        if (text.find("Brena") != std::string::npos) report(Model::Brena);
        // Checked after each address, so a stop ends the search within one address.
        if (Stopped()) return Stop(false);
    }
    if (found == 0) observer_.AddLogLine("Приборы не найдены");
    Status("");
    CloseLine();
    return End(JobOutcome::Completed);
}

}  // namespace quorlex
