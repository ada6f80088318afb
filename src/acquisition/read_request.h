// A read order: which job, on which line, at which address, what to take and where to keep
// it. Made once at an edge of the program (the main window from its settings and dialogs,
// the command line from its words) and handed to the job, which changes nothing in it.
#pragma once

#include <cstdint>
#include <filesystem>

#include "conversions/conversions.h"
#include "link/link_config.h"

namespace quorlex {

enum class JobKind {
    Statistics,       // archives and timer memory into a statistics file
    CurrentReadings,  // the timer memory only
    Search,           // who answers at the addresses 1 to 127
};

// Which records a statistics read takes.
struct ReadSelection {
    bool ReadAll = false;
    bool ReadLast = false;
    bool ReadRange = false;  // kept for the record: the range is whatever is neither of the above
    bool ReadHours = false;
    bool ReadDays = false;
    bool ReadMonths = false;
    std::int32_t HourCount = 0;
    std::int32_t DayCount = 0;
    PackedStamp RangeFrom = 0;
    PackedStamp RangeTo = kInvalidKey;
};

// What the reading does besides the memory copy.
struct ReadOptions {
    bool oldBrena = false;     // assume Vesko-Brena when the identification names no model
    bool storeVersion = false;  // put the meter's version text into the image
};

struct ReadRequest {
    JobKind kind = JobKind::Statistics;
    LinkConfig link;
    std::uint8_t address = 0;  // the meter's network address (a search asks them all)
    ReadSelection selection;   // statistics reads
    ReadOptions options;
    std::filesystem::path dataFolder;  // where a statistics read keeps its file
    // A broken link is opened again as often as the line's dial attempts allow, all reads of
    // the job together. A current-readings window's cycle gives up at once instead and tries
    // again at its next turn; a modem line still dials its attempts to connect.
    bool recoverLink = true;
};

}  // namespace quorlex
