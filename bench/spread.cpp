/*
 * Reduces a case's figures to min, median and max by sorting a copy, and prints them as table
 * lines under a heading whose column widths the line format repeats. Report also decides whether
 * the median met the goal, and Detail and SpreadText add free lines beneath.
 */
#include "spread.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace quorlex::bench {

// Taken by value so the sort leaves the caller's vector alone; empty input gives all zeros.
Spread SpreadOf(std::vector<double> values) {
    if (values.empty()) return {};
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    // Even counts average the two middle values, so {1, 2, 3, 4} gives 2.5; odd counts take the
    // middle one, so {1, 5, 9} gives 5.
    const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    return {values.front(), median, values.back()};
}

void PrintHeading(const std::string& title) {
    std::printf("%s\n%-58s %4s %8s %8s %8s  %-9s %s\n", title.c_str(), "case", "runs", "min",
                "median", "max", "goal", "");
}

bool Report(const std::string& name, const std::vector<double>& figures, Goal goal,
            int failedRuns) {
    const Spread s = SpreadOf(figures);
    // An empty case or any failed run misses whatever the median.
    const bool met =
        failedRuns == 0 && !figures.empty() &&
        (goal.bound == Bound::AtMost ? s.median <= goal.limit : s.median >= goal.limit);
    std::printf("%-58s %4zu %8.3f %8.3f %8.3f  %s %-6.2f %s", name.c_str(), figures.size(), s.min,
                s.median, s.max, goal.bound == Bound::AtMost ? "<=" : ">=", goal.limit,
                met ? "ok" : "MISSED");
    if (failedRuns) std::printf(" (%d runs failed)", failedRuns);
    std::printf("\n");
    // Flushed so each line shows at once even when standard output goes to a pipe or a file.
    std::fflush(stdout);
    return met;
}

void Detail(const char* format, ...) {
    std::printf("    ");
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
    std::printf("\n");
    std::fflush(stdout);
}

std::string SpreadText(const std::vector<double>& values, const char* format) {
    const Spread s = SpreadOf(values);
    std::string text;
    char part[64];
    for (const double v : {s.min, s.median, s.max}) {
        if (!text.empty()) text += " / ";
        // Each of the three values is formatted on its own and cut to 63 characters.
        std::snprintf(part, sizeof part, format, v);
        text += part;
    }
    return text;
}

}  // namespace quorlex::bench
