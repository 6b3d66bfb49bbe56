// Running one report of the catalog through the report frame.
#pragma once

#include "app/report_catalog.h"
#include "app/report_frame.h"

namespace tarnbeck {

// Begins the report, declares its columns, reloads the tables it reads, builds, sorts, finishes and
// feeds the chart. Throws TarnbeckError for a report that is not available yet, TCancelled when
// context.Stop was asked for before or while the rows were built.
void RunReport(const TReportAction& action, TReportFrame& frame, TLogAnalyzer& analyzer, const TReportContext& context);

// RunReport in two steps. The first fills the rows (sorted when the written output is) with the
// tables as they are loaded; with a frame of its own it may run on another thread while the tables
// are frozen. The second writes the report and feeds the chart.
void BuildReportRows(const TReportAction& action, TReportFrame& frame, const TLogAnalyzer& analyzer,
                     const TReportContext& context);
void CompleteReport(const TReportAction& action, TReportFrame& frame);

}  // namespace tarnbeck
