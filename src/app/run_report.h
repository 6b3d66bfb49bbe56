// Running one report of the catalog through the report frame.
#pragma once

#include "app/report_catalog.h"
#include "app/report_frame.h"

namespace tarnbeck {

// Begins the report, declares its columns, builds, sorts, finishes and feeds the chart.
// Throws TarnbeckError for a report that is not available yet, TCancelled when context.Stop was
// asked for before or while the rows were built.
void RunReport(const TReportAction& action, TReportFrame& frame, TReportContext& context);

// RunReport in two steps. The first fills the rows (sorted when the written output is); with a
// frame of its own it may run on another thread. The second writes the report and feeds the chart.
void BuildReportRows(const TReportAction& action, TReportFrame& frame, TReportContext& context);
void CompleteReport(const TReportAction& action, TReportFrame& frame);

}  // namespace tarnbeck
