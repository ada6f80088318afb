/*
 * Turns each meter choice into a simulated meter. Its memory comes from a statistics file if one
 * is named, or else from a default Orla or Brena fixture changed by serial, clock and days.
 * Identification and version overrides are applied after that. The first failure stops the whole
 * build and leaves its message in error.
 */
#include "simulator/meter_choice.h"

#include <stdexcept>

#include "fixtures/fixture_builder.h"
#include "simulator/image_memory.h"
#include "stats/stat_image.h"

namespace quorlex {

namespace {

std::optional<fixtures::MeterMemory> MemoryOf(const MeterChoice& choice, std::string& error) {
    // When a file is named, the model, serial, clock and days of the choice are not used.
    if (!choice.file.empty()) {
        StatImage image;
        const LoadResult loaded = LoadStatFile(choice.file, image);
        if (!loaded.ok()) {
            error = loaded.message;
            return std::nullopt;
        }
        return MemoryFromImage(image);
    }
    fixtures::MeterConfig config =
        choice.model == Model::Orla ? fixtures::DefaultOrla() : fixtures::DefaultBrena();
    if (choice.serial) config.serial = *choice.serial;
    // The clock first: the archives are counted back from it.
    if (choice.clock) {
        config.clock = *choice.clock;
        // A clock with no days resets the running days from hourlyRecords / 24, so 720 records
        // give 30. The archives then follow the new clock.
        if (!choice.days) fixtures::SetRunningDays(config, config.hourlyRecords / 24);
    }
    if (choice.days) fixtures::SetRunningDays(config, *choice.days);
    try {
        return fixtures::BuildMeter(config);
    } catch (const std::invalid_argument& e) {
        error = e.what();
        return std::nullopt;
    }
}

}  // namespace

std::optional<std::vector<SimMeter>> BuildMeters(const std::vector<MeterChoice>& choices,
                                                 std::string& error) {
    std::vector<SimMeter> meters;
    for (const MeterChoice& choice : choices) {
        auto memory = MemoryOf(choice, error);
        // The meters built so far are discarded.
        if (!memory) return std::nullopt;
        if (!choice.identification.empty()) memory->identification = choice.identification;
        if (choice.version) memory->version = *choice.version;
        meters.emplace_back(choice.address, std::move(*memory));
    }
    return meters;
}

}  // namespace quorlex
