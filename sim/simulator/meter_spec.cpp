#include "simulator/meter_spec.h"

#include <stdexcept>

#include "fixtures/fixture_builder.h"
#include "simulator/image_memory.h"
#include "stats/stat_image.h"

namespace quorlex {

namespace {

std::optional<fixtures::MeterMemory> MemoryOf(const MeterSpec& spec, std::string& error) {
    if (!spec.file.empty()) {
        StatImage image;
        const LoadResult loaded = LoadStatFile(spec.file, image);
        if (!loaded.ok()) {
            error = loaded.message;
            return std::nullopt;
        }
        return MemoryFromImage(image);
    }
    fixtures::MeterConfig config =
        spec.model == Model::Orla ? fixtures::DefaultOrla() : fixtures::DefaultBrena();
    if (spec.serial) config.serial = *spec.serial;
    // The clock first: the archives are counted back from it.
    if (spec.clock) {
        config.clock = *spec.clock;
        if (!spec.days) fixtures::SetRunningDays(config, config.hourlyRecords / 24);
    }
    if (spec.days) fixtures::SetRunningDays(config, *spec.days);
    try {
        return fixtures::BuildMeter(config);
    } catch (const std::invalid_argument& e) {
        error = e.what();
        return std::nullopt;
    }
}

}  // namespace

std::optional<std::vector<SimMeter>> BuildMeters(const std::vector<MeterSpec>& specs,
                                                 std::string& error) {
    std::vector<SimMeter> meters;
    for (const MeterSpec& spec : specs) {
        auto memory = MemoryOf(spec, error);
        if (!memory) return std::nullopt;
        if (!spec.identification.empty()) memory->identification = spec.identification;
        if (spec.version) memory->version = *spec.version;
        meters.emplace_back(spec.address, std::move(*memory));
    }
    return meters;
}

}  // namespace quorlex
