// Identification and the reading of a meter's memory into the image buffer.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "acquisition/read_thread.h"
#include "link/link_errors.h"
#include "link/link_timing.h"
#include "stats/cp1251.h"
#include "stats/record_layout.h"
#include "stats/stat_file_save.h"
#include "stats/timer_layout.h"

namespace quorlex {

namespace {

constexpr int kBlock = 64;  // bytes per memory read
constexpr std::uint8_t kEmptySlot[4] = {0xFF, 0xFF, 0xFF, 0xFF};
// A Vesko-Brena whose internal memory holds this at 128 is a flow meter.
constexpr std::uint8_t kFlowMeterMarkAt = 128;
constexpr std::uint8_t kFlowMeterMark[4] = {0x86, 0x55, 0x03, 0x00};
// What a Vesko-Orla keeps besides its timer memory: 16 bytes of internal memory from 16, and
// per system blocks of its parameter memory (146 bytes apart) that the image keeps in
// orla_timer::kSystemTemps and after.
constexpr std::uint8_t kOrlaInternalFrom = 16;
constexpr std::uint16_t kParameterSystemStride = 146;
constexpr struct {
    std::uint16_t address;
    std::size_t offset;
} kOrlaParameterBlocks[3] = {{0x2200, orla_timer::kSystemTemps},
                             {0x2210, orla_timer::kSystemPresses},
                             {0x2250, orla_timer::kSystemFlows}};

bool Contains(const std::string& text, const char* word) {
    return text.find(word) != std::string::npos;
}

// A sound reply that names no known model (another device, or a reply cut short on the line):
// what it said, as far as it is text.
std::string UnknownDeviceReason(std::string_view answer) {
    std::string name(answer.substr(0, answer.find('\0')));
    for (char& ch : name)
        if (static_cast<unsigned char>(ch) < 0x20) ch = ' ';
    if (name.find_first_not_of(' ') == std::string::npos) return "ответ прибора пуст";
    return "в ответе прибора \"" + Cp1251ToUtf8(name) +
           "\" нет названия Vesko-Brena или Vesko-Orla";
}

}  // namespace

std::string StatFileName(std::uint32_t serial, const std::tm& time, Model model) {
    char name[64];
    std::snprintf(name, sizeof name, "%.8u-%.4d-%.2d-%.2d@%.2d-%.2d", serial, time.tm_year + 1900,
                  time.tm_mon + 1, time.tm_mday, time.tm_hour, time.tm_min);
    return name + std::string(ModelExtension(model));
}

SaveResult SavePartialImage(const std::filesystem::path& dataFolder, const StatImage& image,
                            const std::tm& time) {
    const std::uint32_t serial =
        ReadU32BE(image.timer.data() + TimerPlacesOf(image.model).serialNumber);
    std::filesystem::path name = StatFileName(serial, time, image.model);
    name.replace_extension(".partial" + std::string(ModelExtension(image.model)));
    return SaveNewStatFile(dataFolder / name, image);
}

JobOutcome TReadThread::ReadMeter() {
    if (!Identify()) return outcome_;
    started_ = std::chrono::steady_clock::now();
    const bool orla = model_ == Model::Orla;
    observer_.AddLogLine(orla ? "Чтение данных (Vesko-Orla)" : "Чтение данных (Vesko-Brena)");
    observer_.SetProgressMax(32);
    observer_.SetProgressPosition(0);
    if (!ReadTimerRegion()) return outcome_;
    // The version text and the internal memory are read unguarded: a stop during them would
    // otherwise pass for a finished current-readings read, its flow-meter mark left at 0.
    if (Stopped()) return Stop(false);

    if (request_.kind == JobKind::CurrentReadings) {
        observer_.AddLogLine("Чтение текущих показаний завершено");
        observer_.DeliverCurrentReadings(TimerRegion(), model_);
        Status("");
        CloseLine();
        return End(JobOutcome::Completed);
    }

    observer_.SetProgressMax(orla ? 2048 : 8192);
    observer_.SetProgressPosition(0);
    const ReadSelection& selection = request_.selection;
    const bool completed = selection.ReadAll    ? ReadAllFlash()
                           : selection.ReadLast ? ReadLastRecords()
                                                : ReadRange();
    return completed ? Finish() : outcome_;
}

bool TReadThread::Identify() {
    observer_.AddLogLine("Определение типа устройства...");
    Status("Определение типа устройства...");
    // A sound reply that names no model may have been cut short on the line ("Vesko-Bren"):
    // it counts as a failed attempt, within the attempts of the line.
    const int attempts = std::clamp(request_.link.delays.packetRetry, 1, kMaxAttempts);
    std::string text;
    for (int attempt = 1;; ++attempt) {
        text = frames_->ReadIdentification(request_.address);
        // A stop during the identification is a stop, not a meter that could not be identified.
        if (Stopped()) {
            Stop(false);
            return false;
        }
        const bool named = Contains(text, "Orla") || Contains(text, "Brena");
        if (named || frames_->LastError() != kLinkOk || attempt >= attempts) break;
    }
    model_ = request_.options.oldBrena ? Model::Brena : Model::None;
    if (Contains(text, "Orla")) model_ = Model::Orla;
    if (Contains(text, "Brena")) model_ = Model::Brena;
    if (Contains(text, "Karbo")) adapter_ = true;
    if (model_ != Model::None) return true;

    observer_.AddLogLine("Ошибка идентификации прибора.");
    const std::string message = "Ошибка идентификации прибора.\r\nДополнительная информация: " +
                                (frames_->LastError() != kLinkOk ? frames_->ErrorText()
                                                                  : UnknownDeviceReason(text));
    CloseLine();
    observer_.ShowError(message);
    Status("");
    End(JobOutcome::Failed);
    return false;
}

bool TReadThread::ReadTimerRegion() {
    const TimerPlaces places = TimerPlacesOf(model_);
    const std::uint8_t address = request_.address;
    std::uint8_t* timer = TimerRegion();
    for (std::size_t at = 0; at < places.timerMemory; at += kBlock) {
        Status("Чтение памяти таймера: " + std::to_string(at) + " байт");
        if (!Guarded(Phase::Timer, [&] {
                frames_->ReadTimerMemory(address, std::uint16_t(at), kBlock, timer + at);
            }))
            return false;
        observer_.SetProgressPosition(int(at / kBlock) + 1);
    }
    if (adapter_) return true;

    if (request_.options.storeVersion) {
        const std::string version = frames_->ReadVersion(address);
        std::memset(timer + places.versionText, 0, kVersionTextSize);
        std::memcpy(timer + places.versionText, version.data(),
                    std::min(kVersionTextSize, version.size()));
    }
    if (model_ == Model::Brena) {
        std::uint8_t internal[4] = {};
        frames_->ReadInternalMemory(address, kFlowMeterMarkAt, 4, internal);
        timer[brena_timer::kFlowMeterFlag] =
            std::equal(internal, internal + 4, kFlowMeterMark) ? 3 : 0;
        return true;
    }

    frames_->ReadInternalMemory(address, kOrlaInternalFrom, 16, timer + orla_timer::kInternalCopy);
    for (int j = 0; j < orla_timer::kSystemLimit; ++j) {
        Status("Чтение памяти таймера: " + std::to_string(places.timerMemory + kBlock * j) +
               " байт");
        for (const auto& block : kOrlaParameterBlocks) {
            std::uint8_t* dest = timer + block.offset + orla_timer::kSystemValues * j;
            if (!Guarded(Phase::Timer, [&] {
                    frames_->ReadParameterMemory(
                        address, std::uint16_t(block.address + kParameterSystemStride * j),
                        orla_timer::kSystemValues, dest);
                }))
                return false;
        }
    }
    return true;
}

bool TReadThread::ReadFlash(std::size_t offset, std::uint8_t count, std::uint8_t* dest) {
    return Guarded(Phase::Flash, [&] {
        frames_->ReadFlashMemory(request_.address, std::uint32_t(offset), count, dest);
    });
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
    const TimerPlaces places = TimerPlacesOf(model_);
    const ReadSelection& selection = request_.selection;
    const std::size_t record = layout.recordSize;
    struct Run {
        Area area;
        bool wanted;
        std::int32_t count;
        std::size_t pointerAt;
        const char* status;
    };
    const Run runs[2] = {
        {Area::Hourly, selection.ReadHours, selection.HourCount, places.hourlyPointer,
         "Чтение часовых : запись "},
        {Area::Daily, selection.ReadDays, selection.DayCount, places.dailyPointer,
         "Чтение суточных : запись "},
    };
    for (const Run& run : runs) {
        const AreaSlots& slots = layout.area(run.area);
        // More records than the ring holds would only read its slots again.
        const std::int32_t count = std::min(run.count, std::int32_t(slots.count));
        observer_.SetProgressMax(count);
        observer_.SetProgressPosition(0);
        if (!run.wanted || count <= 0) continue;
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
        for (std::int32_t k = 0; k < count; ++k) {
            if (!ReadSlotBlocks(z)) return false;
            observer_.SetProgressPosition(k);
            Status(run.status + std::to_string(k + 1) + " из " + std::to_string(count));
            z = z < first + record ? last : z - record;
        }
    }
    return true;
}

bool TReadThread::ReadRange() {
    const ModelLayout& layout = LayoutOf(model_);
    const bool orla = model_ == Model::Orla;
    const std::size_t sortStamp = SortStampOf(model_);
    const ReadSelection& selection = request_.selection;
    const bool wanted[kAreaCount] = {selection.ReadHours, selection.ReadDays, selection.ReadMonths};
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
            if (key < selection.RangeFrom || key > selection.RangeTo) continue;
            if (!ReadSlotBlocks(offset)) return false;
        }
    }
    return true;
}

JobOutcome TReadThread::Finish() {
    const std::uint32_t serial = ReadU32BE(TimerRegion() + TimerPlacesOf(model_).serialNumber);
    const SaveResult saved =
        SaveNewStatFile(request_.dataFolder / StatFileName(serial, now_(), model_),
                        StatImage::FromAcquisition(buffer_.data(), model_));

    const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(
                             std::chrono::steady_clock::now() - started_)
                             .count();
    char text[32];
    std::snprintf(text, sizeof text, "%.2d:%.2d)", int(elapsed / 60), int(elapsed % 60));
    if (!saved) {
        // What was read is not lost: it goes to the windows with a numbered caption, to be
        // saved elsewhere, and the read counts as failed.
        observer_.ShowError(CannotCreateMessage(saved.path, saved.error));
        observer_.AddLogLine(std::string("Чтение статистики завершено, файл не сохранен (") + text);
        Status("");
        CloseLine();
        Deliver("");
        return End(JobOutcome::Failed);
    }
    savedFile_ = saved.path;
    observer_.AddLogLine(std::string("Чтение статистики успешно завершено (") + text);
    observer_.AddLogLine("Статистика сохранена в файл " + saved.path);
    Status(std::string("Чтение статистики завершено (") + text);
    Status("");
    CloseLine();
    Deliver("Статистика - " + saved.path);
    return End(JobOutcome::Completed);
}

}  // namespace quorlex
