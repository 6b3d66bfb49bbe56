// The multi-report export: chosen reports run one after the other into one HTML file, RTF file,
// Excel workbook or HTML dashboard.
#pragma once

#include <string>
#include <vector>

#include "app/report_catalog.h"
#include "app/report_frame.h"
#include "grid/report_document.h"

namespace tarnbeck {

// Runs each available action through the report frame into the document, then ends it. Whatever
// happens, the document is back to the HTML view afterwards and the General report runs again.
// context.Stop ends the export between two reports (or inside one) with TCancelled; the document
// is then abandoned, so an earlier file at path stays as it was.
void ExportReports(TReportFrame& frame, TLogAnalyzer& analyzer, const TReportContext& context,
                   TReportDocument& document, const std::vector<const TReportAction*>& actions, TExportMode mode,
                   const std::string& path);

}  // namespace tarnbeck
