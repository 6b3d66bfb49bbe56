// A loaded analyzer, a grid and a chart for running reports on small hand-worked logs.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "app/report_catalog.h"
#include "app/report_frame.h"
#include "app/run_report.h"
#include "core/analyze_log.h"
#include "test_support.h"

namespace tarnbeck::test {

// A combined line of October 2000 with a status and a byte count.
inline std::string Line(const std::string& host, const std::string& day, const std::string& clock,
                        const std::string& target, int status, int bytes) {
  return host + " - - [" + day + "/Oct/2000:" + clock + " +0000] \"GET " + target + " HTTP/1.1\" " +
         std::to_string(status) + " " + std::to_string(bytes) + " \"-\" \"UA\"\n";
}

class ReportFixture : public ::testing::Test {
 protected:
  ReportFixture() : analyzer(dir.Dir(), {.StandardBiasMinutes = 0}), frame(grid, chart) { AddReportFormats(grid); }
  void Load(const std::string& log) {
    analyzer.Reset();
    analyzer.LoadFile(dir.Write("access.log", log), kFormatNcsa);
    analyzer.FinishLoad();
  }
  void Run(const char* action, const std::string& page = "", int lastDaysToShow = 31) {
    const TReportContext context{At(2000, 12, 24, 18, 30), lastDaysToShow, page};
    RunReport(*FindReportAction(action), frame, analyzer, context);
  }
  std::string Text(int row, int column) const { return grid.Rows().Items(row).GetText(column); }

  test::TTempDir dir;
  TLogAnalyzer analyzer;
  TVrTree grid;
  TChartModel chart;
  TReportFrame frame;
};

}  // namespace tarnbeck::test
