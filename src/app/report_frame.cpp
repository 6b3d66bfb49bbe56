#include "app/report_frame.h"

#include <cstdio>

namespace tarnbeck {
namespace {

constexpr int kChartRows = 25;

std::string Printf(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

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
  Chart.Series4.Active = false;
  const std::pair<TChartSeries*, int> feeds[] = {
      {&Chart.Series1, failedColumn}, {&Chart.Series2, hitsColumn}, {&Chart.Series3, usersColumn}};
  for (const auto& [series, column] : feeds) {
    series->Clear();
    series->Active = column >= 0;
  }
  Chart.Orthogonal = true;
  Chart.BackWalls = true;
  const TVrRows& rows = Grid.Rows();
  for (int i = 0; i < rows.Count() && i < kChartRows; ++i) {
    const TVrRow& row = rows.Items(i);
    const std::string label = row.GetText(labelColumn);
    for (const auto& [series, column] : feeds)
      if (column >= 0) series->Add(row.GetFloat(column), label);
  }
  Chart.View3D = false;
  Chart.Title = CaptionLine;
  Chart.LegendVisible = true;
}

void TReportFrame::ShowPieChart(int labelColumn, int valueColumn) {
  for (TChartSeries* series : {&Chart.Series1, &Chart.Series2, &Chart.Series3}) {
    series->Clear();
    series->Active = false;
  }
  Chart.Series4.Clear();
  Chart.Series4.Active = true;
  const TVrRows& rows = Grid.Rows();
  const bool percent = Grid.Columns().Items(valueColumn).Kind == kVrPercent;
  for (int i = 0; i < rows.Count(); ++i) {
    const TVrRow& row = rows.Items(i);
    const double value = row.GetFloat(valueColumn);
    if (percent)
      Chart.Series4.Add(value * 100, row.GetText(labelColumn) + Printf(" (%.2f%%)", value * 100));
    else
      Chart.Series4.Add(value, row.GetText(labelColumn) + Printf(" (%.0f)", value));
  }
  Chart.LegendVisible = false;
  Chart.View3D = true;
  Chart.Title = CaptionLine;
}

}  // namespace tarnbeck
