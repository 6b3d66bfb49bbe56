/*
 * Runs a report through its frame and checks what reaches the grid, the output and the chart.
 * BeginReport and AddColumn set up the columns, rows go straight into the shared grid, and
 * FinishReport shades them and hands them to the output. The chart calls then read the same grid
 * by column index and fill the chart model. Charts can be drawn repeatedly from one filled grid.
 */
#include "app/report_frame.h"

#include <gtest/gtest.h>

namespace tarnbeck {
namespace {

class Frame : public ::testing::Test {
 protected:
  Frame() : frame(grid, chart) { AddReportFormats(grid); }
  // Rows "r0".."rN-1" with hits N-i, users i, failed 1 and a share of i percent.
  void Fill(int rows) {
    frame.BeginReport(99);
    frame.AddColumn("Label", 100, kVrText);
    frame.AddColumn("Hits", 50, kVrInteger);
    frame.AddColumn("Users", 50, kVrInteger);
    frame.AddColumn("Failed", 50, kVrInteger);
    frame.AddColumn("Share", 50, kVrPercent);
    for (int i = 0; i < rows; ++i) {
      TVrRow& row = grid.Rows().Add();
      row.SetText(0, "r" + std::to_string(i));
      row.SetInteger(1, rows - i);
      row.SetInteger(2, i);
      row.SetInteger(3, 1);
      // Percent cells hold a fraction: i = 7 is stored as 0.07.
      row.SetFloat(4, i / 100.0);
    }
    frame.FinishReport();
  }
  // The frame works on this grid and chart, so they are declared before it: they are built first
  // and destroyed last.
  TVrTree grid;
  TChartModel chart;
  TReportFrame frame;
};

TEST_F(Frame, FinishShadesAlternateRowsAndSubRows) {
  frame.BeginReport(1);
  frame.AddColumn("A", 10, kVrText);
  grid.Rows().Add();
  grid.Rows().Add();
  TVrRow& parent = grid.Rows().Add();
  for (int i = 0; i < 3; ++i) grid.Rows().AddChild(parent);
  frame.FinishReport();
  EXPECT_EQ(grid.Rows().Items(0).GetCellFormat(0), -1);
  EXPECT_EQ(grid.Rows().Items(1).GetCellFormat(0), kFormatShaded);
  EXPECT_EQ(parent.GetCellFormat(0), -1) << "a row with sub-rows is not shaded itself";
  // The alternation runs on into the sub-rows: row 1 shaded, parent plain, child 0 shaded, child 1
  // plain, child 2 shaded. A format of -1 means none is set.
  EXPECT_EQ(parent.Child(0).GetCellFormat(0), kFormatShaded);
  EXPECT_EQ(parent.Child(1).GetCellFormat(0), -1);
  EXPECT_EQ(parent.Child(2).GetCellFormat(0), kFormatShaded);
  EXPECT_FALSE(grid.Updating());
}

TEST_F(Frame, FinishWritesToTheOutput) {
  struct Capture : TReportOutput {
    void WriteReport(const TVrTree& written, const std::string& caption) override {
      rows = written.Rows().Count();
      title = caption;
    }
    int rows = -1;
    std::string title;
  } capture;
  // Set before Fill, because the report is written out while Fill finishes it. The -1 in rows
  // would show that no write took place.
  frame.Output = &capture;
  frame.CaptionLine = "  Test";
  Fill(3);
  EXPECT_EQ(capture.rows, 3);
  EXPECT_EQ(capture.title, "  Test");
}

TEST_F(Frame, SeriesChartTakesAtMost25Rows) {
  for (const auto& [rows, points] : {std::pair{7, 7u}, std::pair{40, 25u}}) {
    Fill(rows);
    frame.CaptionLine = "  Weekday";
    frame.ShowSeriesChart(0, 3, 2, 1);
    EXPECT_EQ(chart.Series2.Points.size(), points);
    EXPECT_EQ(chart.Series1.Points.size(), points);
    // The last argument picks the column for Series2. Row 0 has as many hits as there are rows, so
    // 40 rows give the value 40 although 25 points are kept.
    EXPECT_EQ(chart.Series2.Points[0].Value, rows);
    EXPECT_EQ(chart.Series3.Points[1].Label, "r1");
    EXPECT_FALSE(chart.Series4.Active);
    EXPECT_EQ(chart.Title, "  Weekday");
  }
  // A column of -1 leaves its series out. The points of the previous chart must go too, not just
  // be hidden.
  frame.ShowSeriesChart(0, -1, -1, 1);
  EXPECT_FALSE(chart.Series1.Active);
  EXPECT_TRUE(chart.Series1.Points.empty());
  EXPECT_TRUE(chart.Series2.Active);
}

TEST_F(Frame, PieChartLabelsAndSmallSlices) {
  Fill(0);
  // The values add up to 100, so each is its own percentage: 1 falls below the 2% limit, 49 and 50
  // do not.
  for (const int value : {50, 49, 1}) {
    TVrRow& row = grid.Rows().Add();
    row.SetText(0, "v" + std::to_string(value));
    row.SetInteger(1, value);
    row.SetFloat(4, value / 100.0);
  }
  frame.ShowPieChart(0, 1);
  ASSERT_EQ(chart.Series4.Points.size(), 3u);
  EXPECT_EQ(chart.Series4.Points[0].Label, "v50 (50)");
  // Small slices are merged here and not in Series4, which still holds a point for each row.
  const std::vector<TChartPoint> slices = chart.PieSlices();
  ASSERT_EQ(slices.size(), 3u);
  EXPECT_EQ(slices[2].Label, "Other (< 2%)");
  EXPECT_EQ(slices[2].Value, 1);
  EXPECT_FALSE(chart.LegendVisible);
  EXPECT_TRUE(chart.View3D);

  frame.ShowPieChart(0, 4);
  EXPECT_EQ(chart.Series4.Points[1].Label, "v49 (49.00%)");
  // The stored 0.49 is scaled to 49 for the chart; the comparison allows for rounding in that
  // product.
  EXPECT_DOUBLE_EQ(chart.Series4.Points[1].Value, 49);
}

}  // namespace
}  // namespace tarnbeck
