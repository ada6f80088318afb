// The device search: asks every address of the line for its identification.
#include <cstdio>

#include "acquisition/read_thread.h"
#include "link/stop_request.h"
#include "link/tmod07.h"

namespace quorlex {

namespace {

constexpr int kLastAddress = 127;

std::string FoundLine(const char* model, std::uint32_t serial, int address) {
    char number[16];
    std::snprintf(number, sizeof number, "%.8u", serial);
    return std::string("Найден ") + model + " № " + number + ", сетевой адрес " +
           std::to_string(address);
}

}  // namespace

void TReadThread::Search() {
    observer_.AddLogLine("Поиск устройств...");
    observer_.SetProgressMax(kLastAddress + 1);
    observer_.SetProgressPosition(0);
    for (int address = 1; address <= kLastAddress; ++address) {
        NetAddress = std::uint8_t(address);
        Status("Поиск устройств - адрес " + std::to_string(address));
        observer_.SetProgressPosition(address);
        const std::string text = link_->ReadIdentification(NetAddress);
        // A meter whose serial number does not come is listed without a stale number.
        const auto report = [&](const char* model, std::uint16_t serialAt) {
            std::uint8_t serial[4] = {};
            link_->ReadTimerMemory(NetAddress, serialAt, 4, serial);
            if (link_->LastError() != 0 || StopRequested) {
                observer_.AddLogLine(std::string("Найден ") + model + ", сетевой адрес " +
                                     std::to_string(address));
            } else {
                observer_.AddLogLine(FoundLine(model, ReadU32BE(serial), address));
            }
        };
        if (text.find("Orla") != std::string::npos) report("Vesko-Orla", 124);
        if (text.find("Brena") != std::string::npos) report("Vesko-Brena", 338);
        if (StopRequested) {
            StopJob(false);
            return;
        }
    }
    CloseLink();
    outcome_ = JobOutcome::Completed;
    observer_.EnableControls();
    Status("");
}

}  // namespace quorlex
