/*
 * Exports log reports to HTML, RTF and a workbook and checks the files, and in several tests the
 * state left behind: view mode back on and the General report, code 1, run again. The fixture
 * loads two log lines, the first full of markup, and holds the context and document passed to the
 * export. Later tests add the table files, so that some reports are built on a second thread, and
 * compare that output with a run that lacks one table.
 */
#include "app/export_reports.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stop_token>

#include "app/run_report.h"
#include "base/error.h"
#include "core/report_fixture.h"

namespace tarnbeck {
namespace {

using test::ReadFile;

// The search resumes one character after each hit, so overlapping hits count too: "aa" occurs
// twice in "aaa".
size_t Occurrences(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

class ExportReportsTest : public test::ReportFixture {
 protected:
  ExportReportsTest() {
    // Log data that tries to be markup in every field a report shows.
    Load(
        "evil - - [10/Oct/2000:10:00:00 +0000] \"GET /<script>alert(1)</script>{\\rtf} HTTP/1.1\" 404 1 "
        "\"http://x.example/<script>alert(1)</script>\" \"<script>alert(1)</script>{\\b}\"\n" +
        test::Line("a", "10", "11:00:00", "/a.html", 200, 1));
  }
  std::vector<const TReportAction*> Reports() {
    return {FindReportAction("actError404"), FindReportAction("actError404ref"), FindReportAction("actPopularDay")};
  }
  TReportContext context{0, 31, ""};
  TReportDocument document;
};

TEST_F(ExportReportsTest, ThreeReportsInOneHtmlFileAndTheGeneralReportAfter) {
  const std::string path = dir.Path("out.html");
  ExportReports(frame, analyzer, context, document, Reports(), kExportHtml, path);
  const std::string html = ReadFile(path);
  EXPECT_EQ(Occurrences(html, "<TABLE"), 3u);
  EXPECT_NE(html.find("Missing Files (404 errors)"), std::string::npos);
  EXPECT_EQ(html.find("<script>"), std::string::npos) << "log data never becomes markup";
  EXPECT_NE(html.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
  EXPECT_EQ(document.ExportMode(), kExportView);
  EXPECT_EQ(frame.ReportCode, 1) << "the General report runs again";
  EXPECT_EQ(grid.Rows().Count(), 20);
}

TEST_F(ExportReportsTest, AStoppedExportLeavesTheEarlierFileAndShowsTheGeneralReport) {
  const std::string path = dir.Write("earlier.html", "the earlier export");
  std::stop_source stop;
  // The stop is requested before the export starts, so the outcome does not depend on timing.
  stop.request_stop();
  context.Stop = stop.get_token();
  EXPECT_THROW(ExportReports(frame, analyzer, context, document, Reports(), kExportHtml, path), TCancelled);
  EXPECT_EQ(ReadFile(path), "the earlier export");
  EXPECT_EQ(document.ExportMode(), kExportView);
  EXPECT_EQ(frame.ReportCode, 1) << "the General report runs again";
  // The context still holds the stopped token and cancels a plain run, so the General report above
  // cannot simply have run under it.
  EXPECT_THROW(RunReport(*FindReportAction("actPopularDay"), frame, analyzer, context), TCancelled);
}

TEST_F(ExportReportsTest, RtfKeepsLogTextAsText) {
  const std::string path = dir.Path("out.rtf");
  ExportReports(frame, analyzer, context, document, Reports(), kExportRtf, path);
  const std::string rtf = ReadFile(path);
  // The log holds {\rtf}; the literal stands for \{\\rtf\} in the file, with each of the three
  // special characters escaped.
  EXPECT_NE(rtf.find("\\{\\\\rtf\\}"), std::string::npos) << "braces and backslashes escaped";
  int depth = 0;
  for (size_t i = 0; i < rtf.size(); ++i) {
    // Stepping over the character after a backslash keeps escaped braces out of the count: in {\b
    // \{} only the outer pair counts, 1 and back to 0.
    if (rtf[i] == '\\') {
      ++i;  // an escaped character or the first letter of a control word
      continue;
    }
    if (rtf[i] == '{') ++depth;
    if (rtf[i] == '}') --depth;
    // Checked at each step because the final total alone would accept }{, which also ends at 0.
    ASSERT_GE(depth, 0) << "a group closed that was never opened";
  }
  EXPECT_EQ(depth, 0);
}

TEST_F(ExportReportsTest, WorkbookHasASheetPerReport) {
  const std::string path = dir.Path("out.xls");
  ExportReports(frame, analyzer, context, document, Reports(), kExportExcel, path);
  EXPECT_EQ(ReadFile(path).substr(0, 8), std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
  // Index 2 is the third report, actPopularDay, whose first header cell is expected to read
  // Weekday after two spaces. The exit status carries the answer; a missing interpreter or xlrd
  // also gives a nonzero status and fails the test.
  const std::string check =
      "/usr/bin/python3 -c \"import xlrd,sys; b=xlrd.open_workbook('" + path +
      "'); sys.exit(0 if b.nsheets == 3 and b.sheet_by_index(2).cell_value(0,0) == '  Weekday' else 1)\"";
  EXPECT_EQ(std::system(check.c_str()), 0);
}

TEST_F(ExportReportsTest, AFailedExportStillEndsInTheGeneralReport) {
  EXPECT_THROW(
      ExportReports(frame, analyzer, context, document, Reports(), kExportRtf, dir.Path("no/such/folder/out.rtf")),
      TarnbeckError);
  EXPECT_EQ(document.ExportMode(), kExportView);
  EXPECT_EQ(frame.ReportCode, 1);
  EXPECT_EQ(frame.Output, nullptr);
}

// With every table in the program folder, the reports marked BuildAhead are built on a second thread.
class BuildAheadTest : public ExportReportsTest {
 protected:
  BuildAheadTest() {
    for (const char* file : {"SearchEngines.txt", "Spiders.txt", "UserAgents.txt", "OperatingSystems.txt"})
      dir.Write(file, "Row\tUA\r\n");
    dir.Write("TopDomain.txt", "\"Land\",ex,whois.ex\r\n");
    dir.Write("WebPageExts.txt", "html\r\n");
  }
  static void Fail(TReportFrame&, const TLogAnalyzer&, const TReportContext&) {
    throw TarnbeckError("the builder failed");
  }
  // A report whose builder fails, built ahead or in its turn.
  static TReportAction Failing(bool ahead) {
    return {.Name = "actFailing",
            .Caption = "Failing",
            .Icon = "dialog-error",
            .ReportCode = 30,
            .Columns = {{"Text", 50, kVrText}},
            .Build = Fail,
            .BuildAhead = ahead};
  }
};

TEST_F(BuildAheadTest, ReportsBuiltAheadAreWrittenInTheirTurn) {
  // The list mixes both kinds of report, as the next check makes sure, and holds actPopularDay
  // twice, so one action has to be built and written two times.
  const std::vector<const TReportAction*> reports = {
      FindReportAction("actError404"),    FindReportAction("actPopularDay"), FindReportAction("actVisitBrowser"),
      FindReportAction("actError404ref"), FindReportAction("actTimeMonth"),  FindReportAction("actSpiders"),
      FindReportAction("actPopularDay")};
  ASSERT_TRUE(reports[1]->BuildAhead && reports[2]->BuildAhead && !reports[3]->BuildAhead);
  ExportReports(frame, analyzer, context, document, reports, kExportHtml, dir.Path("ahead.html"));
  // Without a table the export cannot freeze them, and every report runs in its turn.
  std::remove(dir.Path("TopDomain.txt").c_str());
  ExportReports(frame, analyzer, context, document, reports, kExportHtml, dir.Path("in-turn.html"));

  const std::string ahead = ReadFile(dir.Path("ahead.html"));
  EXPECT_EQ(Occurrences(ahead, "<TABLE"), reports.size());
  // find gives the first hit, so these compare where reports start: index 0 before 1, and 2 before
  // 3.
  EXPECT_LT(ahead.find("Missing Files"), ahead.find("Weekday"));
  EXPECT_LT(ahead.find("Browser"), ahead.find("404 Errors Referrers"));
  // A plain comparison in EXPECT_TRUE keeps two whole files out of the failure message.
  EXPECT_TRUE(ahead == ReadFile(dir.Path("in-turn.html")));
  EXPECT_FALSE(analyzer.Tables.Frozen());
  EXPECT_EQ(frame.ReportCode, 1) << "the General report runs again";
}

TEST_F(BuildAheadTest, AFailingReportEndsTheExportWhicheverThreadBuildsIt) {
  for (const bool ahead : {true, false}) {
    // The list below keeps only the address, so this object has to outlive the export.
    const TReportAction failing = Failing(ahead);
    // The failing report is second, so one report comes before it and two after it when the export
    // breaks off.
    const std::vector<const TReportAction*> reports = {
        FindReportAction("actError404"), &failing, FindReportAction("actPopularDay"), FindReportAction("actSpiders")};
    const std::string path = dir.Path("failed.html");
    // The message is compared as well, which shows that the builder's own error reaches the caller
    // in both cases.
    try {
      ExportReports(frame, analyzer, context, document, reports, kExportHtml, path);
      ADD_FAILURE() << "no error, ahead " << ahead;
    } catch (const TarnbeckError& error) {
      EXPECT_STREQ(error.what(), "the builder failed");
    }
    EXPECT_TRUE(ReadFile(path).empty()) << "no file, ahead " << ahead;
    EXPECT_EQ(document.ExportMode(), kExportView);
    EXPECT_FALSE(analyzer.Tables.Frozen());
    EXPECT_EQ(frame.ReportCode, 1);
  }
}

}  // namespace
}  // namespace tarnbeck
