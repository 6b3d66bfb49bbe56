/*
 * Carries the steps that surround a report's builder. BeginReport empties the grid and suspends
 * painting, the builder adds its rows, and FinishReport shades them, resumes painting and hands
 * the grid to the output if there is one. The chart feeds read the same grid, so they belong after
 * the rows are in place.
 */
#include "app/report_frame.h"

namespace tarnbeck {

void AddReportFormats(TVrTree& grid) {
  const TVrColor shade{255, 255, 234};
  TVrFont bold = grid.Font;
  bold.Bold = true;
  grid.Formats().Add().SetFont(bold);
  grid.Formats().Add().Color = shade;
  TVrFormat& both = grid.Formats().Add();
  both.SetFont(bold);
  both.Color = shade;
}

void TReportFrame::BeginReport(uint8_t code) {
  ReportCode = code;
  Note.clear();
  Grid.Rows().Clear();
  Grid.Columns().Clear();
  Grid.BeginUpdate();
}

void TReportFrame::AddColumn(const std::string& caption, int width, TVrCellKind kind) {
  Grid.Columns().Add(caption, kind).Width = width;
}

void TReportFrame::FinishReport() {
  TVrRows& rows = Grid.Rows();
  for (int i = 0; i < rows.Count(); ++i) {
    TVrRow& row = rows.Items(i);
    // A childless top-level row is shaded by its own position (1, 3, 5), but a parent stays plain
    // and its children alternate from the first (0, 2, 4).
    if (!row.HasChildren()) {
      if (i % 2 == 1) row.SetCellFormat(-1, kFormatShaded);
      continue;
    }
    for (int c = 0; c < row.ChildCount(); c += 2) row.Child(c).SetCellFormat(-1, kFormatShaded);
  }
  Grid.EndUpdate();
  if (Output != nullptr) Output->WriteReport(Grid, CaptionLine);
}

void TReportFrame::ShowSeriesChart(int labelColumn, int failedColumn, int usersColumn, int hitsColumn) {
  FillSeriesChart(Grid, Chart, labelColumn, failedColumn, usersColumn, hitsColumn);
  Chart.Orthogonal = true;
  Chart.BackWalls = true;
  Chart.View3D = false;
  Chart.Title = CaptionLine;
  Chart.LegendVisible = true;
}

void TReportFrame::ShowPieChart(int labelColumn, int valueColumn) {
  FillPieChart(Grid, Chart, labelColumn, valueColumn);
  Chart.LegendVisible = false;
  Chart.View3D = true;
  Chart.Title = CaptionLine;
}

}  // namespace tarnbeck
