// Decoding speed in the process, on full statistics files of meters in service (400 days of
// archives) of both models: opening a file as a window does (load, record index, the day list
// of each area) against reading the same file from the page cache, and the decoding of every
// record of every system, per record.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "fixtures/fixture_builder.h"
#include "scratch_folder.h"
#include "spread.h"
#include "stats/record_index.h"
#include "stats/stat_file_save.h"
#include "stats/stat_window_model.h"

namespace {

using namespace quorlex;
using namespace quorlex::bench;

constexpr int kArchiveDays = 400;
constexpr int kRuns = 9;
constexpr Goal kOpenGoal{2.0};

const Date kAnyDay{std::chrono::year{2008}, std::chrono::March, std::chrono::day{17}};

// The physical limit of opening a file: its bytes from the page cache into fresh memory.
void ReadFile(benchmark::State& state, const std::string& file) {
    for (auto _ : state) {
        std::vector<std::uint8_t> bytes(kStatFileSize);
        const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        std::size_t done = 0;
        for (ssize_t n;
             done < bytes.size() && (n = ::read(fd, bytes.data() + done, bytes.size() - done)) > 0;)
            done += std::size_t(n);
        ::close(fd);
        if (done != kStatFileSize) state.SkipWithError("short read");
        benchmark::DoNotOptimize(bytes.data());
    }
}

// What opening a file in a statistics window does before it shows anything.
void OpenAsWindow(benchmark::State& state, const std::string& file) {
    for (auto _ : state) {
        StatImage image;
        if (!LoadStatFile(file, image).ok()) state.SkipWithError("not loaded");
        StatWindowModel window(kAnyDay);
        window.Fill(std::move(image));  // the index and the daily list
        window.SetDataType(DataType::Hourly);
        window.SetDataType(DataType::Monthly);
        benchmark::DoNotOptimize(window.lines().data());
    }
}

// Every valid record of every area decoded for every active system.
void DecodeAll(benchmark::State& state, const std::string& file) {
    StatImage image;
    if (!LoadStatFile(file, image).ok()) state.SkipWithError("not loaded");
    const RecordIndex index = ISortStatData(image);
    const DevInfo info = GetDevInfo(image, false);
    std::int64_t decoded = 0;
    for (auto _ : state) {
        for (const AreaSlots& area : LayoutOf(image.model).areas) {
            for (int pos = area.first; pos < area.first + area.sorted; ++pos) {
                if (index[pos].key == kInvalidKey) continue;
                for (int system = 1; system <= kMaxSystems; ++system) {
                    if (!info.active(system)) continue;
                    benchmark::DoNotOptimize(
                        DecodeRecord(image, info, index, pos, system, area.first));
                    ++decoded;
                }
            }
        }
    }
    state.SetItemsProcessed(decoded);
}

double Min(const std::vector<double>& v) { return SpreadOf(v).min; }
double Max(const std::vector<double>& v) { return SpreadOf(v).max; }

// Shows the aggregates of the runs and keeps the real time of every run, by benchmark.
class KeepingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        std::vector<Run> aggregates;
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate) aggregates.push_back(run);
            if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
            seconds[run.run_name.function_name].push_back(
                run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit));
            if (const auto items = run.counters.find("items_per_second");
                items != run.counters.end())
                itemsPerSecond[run.run_name.function_name].push_back(items->second);
        }
        if (!aggregates.empty()) ConsoleReporter::ReportRuns(aggregates);
    }
    std::map<std::string, std::vector<double>> seconds;
    std::map<std::string, std::vector<double>> itemsPerSecond;
};

std::string Name(const char* what, Model model) {
    return std::string(what) + "/" + std::string(ModelName(model));
}

}  // namespace

int main(int argc, char** argv) {
    const ScratchFolder folder("quorlex-decode-bench");
    std::vector<std::pair<Model, std::string>> files;
    for (const Model model : {Model::Brena, Model::Orla}) {
        const std::string file = folder.path() / ("meter" + std::string(ModelExtension(model)));
        if (!SaveStatFile(file, fixtures::DefaultImage(model, kArchiveDays))) {
            std::fprintf(stderr, "Невозможно создать файл %s\n", file.c_str());
            return 1;
        }
        files.emplace_back(model, file);
    }
    for (const auto& [model, file] : files) {
        for (const auto& [what, function] :
             {std::pair{"read the file", &ReadFile}, std::pair{"open as a window", &OpenAsWindow},
              std::pair{"decode every record", &DecodeAll}}) {
            benchmark::RegisterBenchmark(Name(what, model).c_str(), function, file)
                ->Repetitions(kRuns)
                ->ComputeStatistics("min", Min)
                ->ComputeStatistics("max", Max)
                ->Unit(benchmark::kMicrosecond);
        }
    }
    // The runs of the cases take turns, so that a busy moment of the machine falls on both
    // figures of a ratio alike.
    std::vector<char*> args(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave);
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    KeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\n");
    PrintHeading("Statistics files of " + std::to_string(kArchiveDays) + " days in the process, " +
                 std::to_string(kRuns) + " runs a case");
    bool met = true;
    for (const auto& [model, file] : files) {
        const auto& read = reporter.seconds[Name("read the file", model)];
        const auto& open = reporter.seconds[Name("open as a window", model)];
        std::vector<double> ratios;
        for (std::size_t i = 0; i < read.size() && i < open.size(); ++i)
            ratios.push_back(open[i] / read[i]);
        met = Report(std::string(ModelName(model)) + ": open as a window (x read the file)", ratios,
                     kOpenGoal, ratios.size() == kRuns ? 0 : 1) &&
              met;
        std::vector<double> readUs, openUs, decodeNs;
        for (const double s : read) readUs.push_back(s * 1e6);
        for (const double s : open) openUs.push_back(s * 1e6);
        for (const double perSecond : reporter.itemsPerSecond[Name("decode every record", model)])
            decodeNs.push_back(1e9 / perSecond);
        Detail("us: read the file %s, open as a window %s", SpreadText(readUs, "%.0f").c_str(),
               SpreadText(openUs, "%.0f").c_str());
        Detail("ns a record decoded for one system: %s", SpreadText(decodeNs, "%.0f").c_str());
    }
    return met ? 0 : 1;
}
