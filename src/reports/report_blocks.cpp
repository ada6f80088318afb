/*
 * Chooses the builder by data type: Hourly gets the hourly layout and every other type the period
 * layout, with a matching progress maximum.
 */
#include "reports/report_blocks.h"

#include "reports/report_parts.h"

namespace quorlex {

ValueBlock BuildReportBlock(const ReportJob& job, const AppSettings& settings,
                            const ProgressStep& step) {
    if (job.type == DataType::Hourly) return BuildHourlyBlock(job, settings, step);
    return BuildPeriodBlock(job, settings, step);
}

int ReportProgressMaximum(DataType type) {
    return type == DataType::Hourly ? kReportHours : kLongestReport;
}

}  // namespace quorlex
