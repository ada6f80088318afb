// Identification and the reading of a meter's memory into the image buffer.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "acquisition/read_thread.h"
#include "link/stop_request.h"
#include "link/tmod07.h"
#include "stats/stat_image.h"

namespace quorlex {

namespace {

constexpr int kBlock = 64;  // bytes per memory read
constexpr std::uint8_t kEmptySlot[4] = {0xFF, 0xFF, 0xFF, 0xFF};
constexpr std::uint8_t kFlowMeterMark[4] = {0x86, 0x55, 0x03, 0x00};

// Where each model keeps what the reading needs in its timer region.
struct TimerPlaces {
    int timerBlocks;       // 64-byte blocks of timer memory read
    std::size_t version;   // 16 bytes of version text
    std::size_t serial;    // u32
    std::size_t hourlyPointer, dailyPointer;  // flash address of the next slot, u32
};
constexpr TimerPlaces kBrenaPlaces{32, 352, 338, 1268, 1272};
constexpr TimerPlaces kOrlaPlaces{28, 2016, 124, 244, 248};
const TimerPlaces& PlacesOf(Model model) {
    return model == Model::Orla ? kOrlaPlaces : kBrenaPlaces;
}

bool Contains(const std::string& text, const char* word) {
    return text.find(word) != std::string::npos;
}

}  // namespace

std::string StatFileName(std::uint32_t serial, const std::tm& time, Model model) {
    char name[64];
    std::snprintf(name, sizeof name, "%.8u-%.4d-%.2d-%.2d@%.2d-%.2d", serial, time.tm_year + 1900,
                  time.tm_mon + 1, time.tm_mday, time.tm_hour, time.tm_min);
    return name + std::string(ModelExtension(model));
}

void TReadThread::ReadMeter() {
    if (!Identify()) return;
    started_ = std::chrono::steady_clock::now();
    const bool orla = model_ == Model::Orla;
    observer_.AddLogLine(orla ? "Чтение данных (Vesko-Orla)" : "Чтение данных (Vesko-Brena)");
    if (orla) observer_.DisableControls();
    observer_.SetProgressMax(32);
    observer_.SetProgressPosition(0);
    if (!ReadTimerRegion()) return;

    if (CurrentMode) {
        outcome_ = JobOutcome::Completed;
        observer_.DeliverCurrentReadings(TimerRegion(), model_);
        EndJob();
        return;
    }

    observer_.SetProgressMax(orla ? 2048 : 8192);
    observer_.SetProgressPosition(0);
    bool completed;
    if (Selection.ReadAll) {
        completed = ReadAllFlash();
    } else if (Selection.ReadLast) {
        completed = ReadLastRecords();
    } else {
        completed = ReadRange();
    }
    if (completed) Finish();
}

bool TReadThread::Identify() {
    observer_.AddLogLine("Определение типа устройства...");
    Status("Определение типа устройства...");
    const std::string text = link_->ReadIdentification(NetAddress);
    // A stop during the identification is a stop, not a meter that could not be identified.
    if (StopRequested) {
        StopJob(false);
        EndWithoutReadings();
        return false;
    }
    model_ = OldBrena ? Model::Brena : Model::None;
    if (Contains(text, "Orla")) model_ = Model::Orla;
    if (Contains(text, "Brena")) model_ = Model::Brena;
    if (Contains(text, "Karbo")) adapter_ = true;
    if (model_ != Model::None) return true;

    observer_.AddLogLine("Ошибка идентификации прибора.");
    HangUp();
    CloseLink();
    const std::string message =
        "Ошибка идентификации прибора.\r\nДополнительная информация: " + link_->ErrorText();
    if (TekFormMode) {
        observer_.AddLogLine(message);
    } else {
        observer_.ShowError(message);
    }
    observer_.EnableControls();
    Status("");
    EndWithoutReadings();
    return false;
}

bool TReadThread::ReadTimerRegion() {
    const TimerPlaces& places = PlacesOf(model_);
    std::uint8_t* timer = TimerRegion();
    for (int i = 0; i < places.timerBlocks; ++i) {
        Status("Чтение памяти таймера: " + std::to_string(kBlock * i) + " байт");
        if (!Guarded(Phase::Timer, [&] {
                link_->ReadTimerMemory(NetAddress, std::uint16_t(kBlock * i), kBlock,
                                       timer + kBlock * i);
            }))
            return false;
        observer_.SetProgressPosition(i + 1);
    }
    if (adapter_) return true;

    if (VerOutput) {
        const std::string version = link_->ReadVersion(NetAddress);
        std::memset(timer + places.version, 0, 16);
        std::memcpy(timer + places.version, version.data(), std::min<std::size_t>(16, version.size()));
    }
    if (model_ == Model::Brena) {
        std::uint8_t internal[4] = {};
        link_->ReadInternalMemory(NetAddress, 128, 4, internal);
        timer[1776] = std::equal(internal, internal + 4, kFlowMeterMark) ? 3 : 0;
        return true;
    }

    link_->ReadInternalMemory(NetAddress, 16, 16, timer + 2032);
    // Per system: temperatures, pressures and flow rates from the parameter memory.
    static constexpr struct {
        std::uint16_t address;
        std::size_t offset;
    } kParameterBlocks[3] = {{0x2200, 1792}, {0x2210, 1856}, {0x2250, 1920}};
    for (int j = 0; j < 4; ++j) {
        Status("Чтение памяти таймера: " + std::to_string(64 * j + 1792) + " байт");
        for (const auto& block : kParameterBlocks) {
            if (!Guarded(Phase::Timer, [&] {
                    link_->ReadParameterMemory(NetAddress, std::uint16_t(block.address + 146 * j),
                                               16, timer + block.offset + 16 * j);
                }))
                return false;
        }
    }
    return true;
}

bool TReadThread::ReadFlash(std::size_t offset, std::uint8_t count, std::uint8_t* dest) {
    return Guarded(Phase::Flash,
                   [&] { link_->ReadFlashMemory(NetAddress, std::uint32_t(offset), count, dest); });
}

// Reads the 64-byte blocks of the record slot at a flash offset into the same offset.
bool TReadThread::ReadSlotBlocks(std::size_t offset) {
    const int blocks = LayoutOf(model_).recordSize / kBlock;
    for (int b = 0; b < blocks; ++b) {
        const std::size_t at = offset + std::size_t(kBlock) * b;
        if (!ReadFlash(at, kBlock, FlashRegion() + at)) return false;
    }
    return true;
}

bool TReadThread::ReadAllFlash() {
    std::uint8_t* flash = FlashRegion();
    const int recordSize = LayoutOf(model_).recordSize;
    const bool orla = model_ == Model::Orla;
    // Vesko-Brena pages run to the end of the region but for its last 128 bytes.
    const int pages = orla ? 2048 : 1365;
    for (int j = 0; j < pages; ++j) {
        const std::size_t page = std::size_t(recordSize) * j;
        if (orla) Status("Чтение памяти Flash: " + std::to_string(page) + " байт");
        std::uint8_t head[4];
        if (!ReadFlash(page, 4, head)) return false;
        // A slot the meter never wrote is skipped and stays zero in the image.
        if (std::equal(head, head + 4, kEmptySlot)) {
            if (!orla) {
                Status("Чтение памяти Flash: " + std::to_string(page + recordSize) + " байт");
                observer_.SetProgressPosition(6 * (j + 1));
            } else {
                observer_.SetProgressPosition(j);
            }
            continue;
        }
        for (int b = 0; b < recordSize / kBlock; ++b) {
            const std::size_t at = page + std::size_t(kBlock) * b;
            if (!orla)
                Status("Чтение памяти Flash: " + std::to_string(page + recordSize + kBlock * b) +
                       " байт");
            if (!ReadFlash(at, kBlock, flash + at)) return false;
            if (!orla) observer_.SetProgressPosition(6 * (j + 1) + b);
        }
        if (orla) observer_.SetProgressPosition(j);
    }
    return true;
}

bool TReadThread::ReadLastRecords() {
    const ModelLayout& layout = LayoutOf(model_);
    const TimerPlaces& places = PlacesOf(model_);
    const std::size_t record = layout.recordSize;
    struct Run {
        Area area;
        bool wanted;
        std::int32_t count;
        std::size_t pointerAt;
        const char* status;
    };
    const Run runs[2] = {
        {Area::Hourly, Selection.ReadHours, Selection.HourCount, places.hourlyPointer,
         "Чтение часовых : запись "},
        {Area::Daily, Selection.ReadDays, Selection.DayCount, places.dailyPointer,
         "Чтение суточных : запись "},
    };
    for (const Run& run : runs) {
        observer_.SetProgressMax(run.count);
        observer_.SetProgressPosition(0);
        if (!run.wanted || run.count <= 0) continue;
        const AreaSlots& slots = layout.area(run.area);
        const std::size_t first = layout.offset(slots.first);
        const std::size_t last = layout.offset(slots.first + slots.count - 1);
        // The slot before the pointer holds the newest record. A pointer outside its area
        // (a damaged meter) counts as the area's first slot, and one inside a slot as that
        // slot's start, so no read ever leaves the area.
        const std::uint32_t pointer = ReadU32BE(TimerRegion() + run.pointerAt);
        std::size_t next = pointer >= kFlashBase ? pointer - kFlashBase : ~std::size_t{0};
        if (next < first || next > last) next = first;
        next = first + (next - first) / record * record;
        std::size_t z = next < first + record ? last : next - record;
        for (std::int32_t k = 0; k < run.count; ++k) {
            if (!ReadSlotBlocks(z)) return false;
            observer_.SetProgressPosition(k);
            Status(run.status + std::to_string(k + 1) + " из " + std::to_string(run.count));
            z = z < first + record ? last : z - record;
        }
    }
    return true;
}

bool TReadThread::ReadRange() {
    const ModelLayout& layout = LayoutOf(model_);
    const bool orla = model_ == Model::Orla;
    const std::size_t sortStamp = orla ? 4 : 373;
    const bool wanted[kAreaCount] = {Selection.ReadHours, Selection.ReadDays, Selection.ReadMonths};
    for (int a = 0; a < kAreaCount; ++a) {
        if (!wanted[a]) continue;
        const AreaSlots& slots = layout.areas[a];
        for (int s = slots.first; s < slots.first + slots.count; ++s) {
            const std::size_t offset = layout.offset(s);
            Status("Чтение памяти Flash: " + std::to_string(offset) + " байт");
            observer_.SetProgressPosition(orla ? s : 6 * s);
            std::uint8_t stamp[4];
            if (!ReadFlash(offset + sortStamp, 4, stamp)) return false;
            stamp[0] = 0;
            const PackedStamp key = PackStamp(stamp);
            if (key < Selection.RangeFrom || key > Selection.RangeTo) continue;
            if (!ReadSlotBlocks(offset)) return false;
        }
    }
    return true;
}

void TReadThread::Finish() {
    const std::uint32_t serial = ReadU32BE(TimerRegion() + PlacesOf(model_).serial);
    const std::string name =
        (std::filesystem::path(DataDir) / StatFileName(serial, Now(), model_)).string();
    StatImage image = StatImage::FromAcquisition(buffer_.data(), model_);
    const bool saved = SaveStatFile(name, image);
    if (saved) {
        savedFile_ = name;
    } else {
        observer_.AddLogLine(CannotCreateMessage(name));
    }

    const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(
                             std::chrono::steady_clock::now() - started_)
                             .count();
    char text[32];
    std::snprintf(text, sizeof text, "%.2d:%.2d)", int(elapsed / 60), int(elapsed % 60));
    observer_.AddLogLine(std::string("Чтение статистики успешно завершено (") + text);
    Status(std::string("Чтение статистики завершено (") + text);
    Status("");
    observer_.EnableControls();
    HangUp();
    CloseLink();
    outcome_ = JobOutcome::Completed;
    Deliver("Статистика - " + name);
}

}  // namespace quorlex
