// What every benchmark prints: a case run several times, its figures as min / median / max,
// the goal beside them, and whether the median met it. A benchmark exits non-zero when any
// median missed its goal, after all its cases have run.
#pragma once

#include <string>
#include <vector>

namespace quorlex::bench {

// Runs of a case unless a benchmark says otherwise.
inline constexpr int kRepeats = 5;

struct Spread {
    double min = 0;
    double median = 0;
    double max = 0;
};

// The spread of at least one value.
Spread SpreadOf(std::vector<double> values);

enum class Bound { AtMost, AtLeast };

struct Goal {
    double limit;
    Bound bound = Bound::AtMost;
};

// Prints the heading of the table that Report fills.
void PrintHeading(const std::string& title);

// Prints one line of the table: the case, its runs, min / median / max of the figure, the
// goal and "ok" or "MISSED"; a case with failed runs misses whatever its median. Returns
// whether it was met.
bool Report(const std::string& name, const std::vector<double>& figures, Goal goal,
            int failedRuns = 0);

// Prints a line of detail under a case (absolute times, counts), printf-style.
[[gnu::format(printf, 1, 2)]] void Detail(const char* format, ...);

// "min / median / max" of values in the printf format of one value.
std::string SpreadText(const std::vector<double>& values, const char* format);

}  // namespace quorlex::bench
