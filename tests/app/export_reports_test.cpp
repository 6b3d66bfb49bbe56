#include "app/export_reports.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "base/error.h"
#include "core/report_fixture.h"

namespace tarnbeck {
namespace {

using test::ReadFile;

size_t Occurrences(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

class ExportReportsTest : public test::ReportFixture {
 protected:
  ExportReportsTest() {
    // Log data that tries to be markup in every field a report shows.
    Load("evil - - [10/Oct/2000:10:00:00 +0000] \"GET /<script>alert(1)</script>{\\rtf} HTTP/1.1\" 404 1 "
         "\"http://x.example/<script>alert(1)</script>\" \"<script>alert(1)</script>{\\b}\"\n" +
         test::Line("a", "10", "11:00:00", "/a.html", 200, 1));
  }
  std::vector<const TReportAction*> Reports() {
    return {FindReportAction("actError404"), FindReportAction("actError404ref"), FindReportAction("actPopularDay")};
  }
  TReportContext context{analyzer, 0, 31, ""};
  TReportDocument document;
};

TEST_F(ExportReportsTest, ThreeReportsInOneHtmlFileAndTheGeneralReportAfter) {
  const std::string path = dir.Path("out.html");
  ExportReports(frame, context, document, Reports(), kExportHtml, path);
  const std::string html = ReadFile(path);
  EXPECT_EQ(Occurrences(html, "<TABLE"), 3u);
  EXPECT_NE(html.find("Missing Files (404 errors)"), std::string::npos);
  EXPECT_EQ(html.find("<script>"), std::string::npos) << "log data never becomes markup";
  EXPECT_NE(html.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
  EXPECT_EQ(document.ExportMode(), kExportView);
  EXPECT_EQ(frame.ReportCode, 1) << "the General report runs again";
  EXPECT_EQ(grid.Rows().Count(), 20);
}

TEST_F(ExportReportsTest, RtfKeepsLogTextAsText) {
  const std::string path = dir.Path("out.rtf");
  ExportReports(frame, context, document, Reports(), kExportRtf, path);
  const std::string rtf = ReadFile(path);
  EXPECT_NE(rtf.find("\\{\\\\rtf\\}"), std::string::npos) << "braces and backslashes escaped";
  int depth = 0;
  for (size_t i = 0; i < rtf.size(); ++i) {
    if (rtf[i] == '\\') {
      ++i;  // an escaped character or the first letter of a control word
      continue;
    }
    if (rtf[i] == '{') ++depth;
    if (rtf[i] == '}') --depth;
    ASSERT_GE(depth, 0) << "a group closed that was never opened";
  }
  EXPECT_EQ(depth, 0);
}

TEST_F(ExportReportsTest, WorkbookHasASheetPerReport) {
  const std::string path = dir.Path("out.xls");
  ExportReports(frame, context, document, Reports(), kExportExcel, path);
  EXPECT_EQ(ReadFile(path).substr(0, 8), std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
  const std::string check = "/usr/bin/python3 -c \"import xlrd,sys; b=xlrd.open_workbook('" + path +
                            "'); sys.exit(0 if b.nsheets == 3 and b.sheet_by_index(2).cell_value(0,0) == '  Weekday' else 1)\"";
  EXPECT_EQ(std::system(check.c_str()), 0);
}

TEST_F(ExportReportsTest, AFailedExportStillEndsInTheGeneralReport) {
  EXPECT_THROW(ExportReports(frame, context, document, Reports(), kExportRtf, dir.Path("no/such/folder/out.rtf")),
               TarnbeckError);
  EXPECT_EQ(document.ExportMode(), kExportView);
  EXPECT_EQ(frame.ReportCode, 1);
  EXPECT_EQ(frame.Output, nullptr);
}

}  // namespace
}  // namespace tarnbeck
