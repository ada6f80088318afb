// The value block of each report: the heading common to all reports and the rows of the
// hourly, daily and monthly layouts, built from the statistics window's records.
#pragma once

#include <functional>

#include "reports/report_job.h"
#include "reports/value_block.h"
#include "shell/app_settings.h"

namespace quorlex {

// Called once per hour (hourly) or per record of the period (daily, monthly) while the block
// is filled, so that a window can move its progress bar.
using ProgressStep = std::function<void()>;

// The block of the job's report: rows of the selected day, or of the period.
ValueBlock BuildReportBlock(const ReportJob& job, const AppSettings& settings,
                            const ProgressStep& step);

// The progress bar's maximum while a report is made: 24 hours or 31 rows.
int ReportProgressMaximum(DataType type);

}  // namespace quorlex
