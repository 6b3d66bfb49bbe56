// The report frame: the steps every report runs around its builder, and the chart feeds.
#pragma once

#include <cstdint>
#include <string>

#include "grid/chart_model.h"
#include "grid/vr_tree.h"

namespace tarnbeck {

// Cell formats every report uses, registered once per grid in this order.
enum TReportFormat : int16_t { kFormatBold = 0, kFormatShaded = 1, kFormatBoldShaded = 2 };
void AddReportFormats(TVrTree& grid);

// Where a finished report goes: the HTML view, or the export document while an export runs.
class TReportOutput {
 public:
  virtual ~TReportOutput() = default;
  virtual void WriteReport(const TVrTree& grid, const std::string& captionLine) = 0;
};

class TReportFrame {
 public:
  TReportFrame(TVrTree& grid, TChartModel& chart) : Grid(grid), Chart(chart) {}

  TVrTree& Grid;
  TChartModel& Chart;
  uint8_t ReportCode = 0;
  std::string CaptionLine;          // "  " and the report's caption; also the chart's title
  TReportOutput* Output = nullptr;  // none: the report stays in the grid only
  std::string Note;                 // what the table leaves out, for a line under it; empty: nothing

  // Sets the report code, removes all rows, columns and the note, and suspends painting.
  void BeginReport(uint8_t code);
  void AddColumn(const std::string& caption, int width, TVrCellKind kind);
  // Shades alternate rows, resumes painting and writes the grid to the output.
  void FinishReport();
  // Up to 25 rows as points of the failed, hits and users series (a column < 0 leaves its series off).
  void ShowSeriesChart(int labelColumn, int failedColumn, int usersColumn, int hitsColumn);
  // One pie slice per row.
  void ShowPieChart(int labelColumn, int valueColumn);
};

}  // namespace tarnbeck
