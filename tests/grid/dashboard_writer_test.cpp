// The HTML dashboard read back with html5lib: valid markup, nothing loaded from elsewhere, log texts
// kept as text in tables, charts and the title, and the row limit.
#include <gtest/gtest.h>

#include <string>

#include "grid/dashboard_check.h"
#include "grid/report_document.h"
#include "grid/svg_chart.h"
#include "test_support.h"

namespace tarnbeck {
namespace {

// Texts a log line may carry into a report: markup, script, quotes, entities and control characters
// (shown in their visible form).
const struct {
  // The raw bytes as a log line would carry them. The last entry passes its length of 12, because
  // a plain literal would end at the zero byte inside it and lose the "z".
  std::string Text;
  // What a reader of the page sees. Markup comes back unchanged, as it is escaped and not removed.
  // Control characters turn into \x codes, and the two UTF-8 bytes C2 85 become the single code
  // \x85.
  std::string Shown;
} kHostile[] = {
    {"<script>alert(\"host\")</script>", "<script>alert(\"host\")</script>"},
    {"http://evil.example/?q=<img src=x onerror=alert(1)>&amp;x='1'",
     "http://evil.example/?q=<img src=x onerror=alert(1)>&amp;x='1'"},
    {"Mozilla/5.0 </td></tr></table><b>agent", "Mozilla/5.0 </td></tr></table><b>agent"},
    {"/search?q=\"><svg onload=alert(1)>&lt;", "/search?q=\"><svg onload=alert(1)>&lt;"},
    {std::string("a\x01\x1b[31m\xc2\x85\x7f\0z", 12), "a\\x01\\x1b[31m\\x85\\x7f\\x00z"},
};

// A report of a text column and a number column, one row per text.
void FillReport(TVrTree& grid, const std::vector<std::string>& texts) {
  // The grid is used again for each report, so both rows and columns of the last one have to go
  // first.
  grid.Rows().Clear();
  grid.Columns().Clear();
  grid.Columns().Add("Name <th>", kVrText);
  grid.Columns().Add("Hits", kVrInteger);
  // Counts down from the number of texts: five texts get 5, 4, 3, 2, 1. The number thus tells
  // which row a checked line came from.
  int hits = static_cast<int>(texts.size());
  for (const std::string& text : texts) {
    TVrRow& row = grid.Rows().Add();
    row.SetText(0, text);
    row.SetInteger(1, hits--);
  }
}

// Writes a text the way the check script prints a cell. Quotes and backslashes are enough here,
// since control characters are already in their visible form: the shown \x01 becomes \\x01.
std::string Quoted(const std::string& text) {
  std::string json = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') json += '\\';
    json += c;
  }
  return json + "\"";
}

// Puts the same texts through each place where they could turn into markup: table cells, chart
// labels, captions, section ids and the page title. The finished page is then judged twice, once
// by an HTML parser and once by searching its source.
TEST(DashboardWriter, HostileTextsStayTextInTablesChartsAndTitle) {
  test::TTempDir dir;
  const std::string path = dir.Path("site.html");
  TVrTree grid;
  TChartModel chart;
  TReportDocument document;
  // Set before the export begins. The site and the period return in the page title checked below.
  document.Headline = {.Site = "<script>x</script>&\"site\"",
                       .Period = "2000-10-10 \xE2\x80\x93 2000-10-11",
                       .Hits = "4",
                       .Visits = "2",
                       .Data = "1 Kb",
                       .Failed = "0"};
  document.BeginExport(kExportDashboard, path);
  std::vector<std::string> texts;
  for (const auto& hostile : kHostile) texts.push_back(hostile.Text);
  FillReport(grid, texts);
  // Takes the labels from column 0 and the values from column 1, so the hostile texts become chart
  // labels. The section below draws these points as bars.
  FillPieChart(grid, chart, 0, 1);
  const TDashboardSection bars{
      .Id = "top\"<x>", .Category = "Visitors <&>", .ChartKind = TDashboardChart::Bars, .Chart = &chart};
  document.WriteReport(grid, "  Hosts <i>", &bars);
  // Both sections point to this one chart, so the first report has to be written before the chart
  // is filled again.
  FillSeriesChart(grid, chart, 0, -1, 1, 1);
  const TDashboardSection series{
      .Id = "time", .Category = "Time period", .ChartKind = TDashboardChart::Series, .Chart = &chart};
  document.WriteReport(grid, "  Hours", &series);
  document.EndExport();

  const test::DashboardCheck check = test::CheckDashboard(path);
  // Stops the test here, as the checks below would mean nothing without the script's findings. If
  // the script fails, its error output is among the printed lines.
  ASSERT_EQ(check.ExitCode, 0) << testing::PrintToString(check.Lines);
  for (const char* fault : {"parse-error:", "external:", "script:"})
    EXPECT_EQ(check.With(fault), std::vector<std::string>{}) << fault;
  EXPECT_EQ(check.With("title:"),
            std::vector<std::string>{"title: <script>x</script>&\"site\" \xE2\x80\x93 statistics, "
                                     "2000-10-10 \xE2\x80\x93 2000-10-11"});
  EXPECT_EQ(check.With("section:"), (std::vector<std::string>{"section: top\"<x> Hosts <i>", "section: time Hours"}));
  // The second section is read back row by row. Row i must hold text i and the number 5 - i, so a
  // text that broke out of its cell would shift or merge the rows.
  for (size_t i = 0; i < std::size(kHostile); ++i)
    EXPECT_EQ(check.With("row: time")[i], "row: time shown [" + Quoted(kHostile[i].Shown) + ", \"" +
                                              std::to_string(std::size(kHostile) - i) + "\"]");

  // The charts' labels are escaped in the SVG source too (no element of the page came from a label).
  const std::string page = test::ReadFile(path);
  // Searches the source for unescaped starts of the hostile elements. The dashboard itself uses no
  // script or image element, so a match could come just from a text.
  EXPECT_EQ(page.find("<script"), std::string::npos);
  EXPECT_EQ(page.find("<img"), std::string::npos);
  EXPECT_EQ(page.find("<svg onload"), std::string::npos);
  // The (5) is the first row's hit count, which the chart adds to the label.
  EXPECT_NE(page.find("&lt;script&gt;alert(&quot;host&quot;)&lt;/script&gt; (5)</text>"), std::string::npos);
  EXPECT_NE(page.find("<polyline class=\"users\""), std::string::npos);
  // The id contains a quote and a bracket. Both must be escaped inside the link's attribute, or
  // the quote would end it early.
  EXPECT_NE(page.find("<a href=\"#top&quot;&lt;x&gt;\">Hosts &lt;i&gt;</a>"), std::string::npos);
}

// The cases lie around the two borders: exactly the shown rows hide nothing, and one more hides a
// single row. With 1,007 rows, 10 are shown and 990 wait in the details. The last 7 are left out,
// and just then a note says so.
TEST(DashboardWriter, RowsBeyondTheFirstWaitInDetailsUpToTheLimit) {
  test::TTempDir dir;
  TVrTree grid;
  TReportDocument document;
  const struct {
    int Rows;
    size_t Shown;
    size_t Hidden;
    bool LimitNote;
  } cases[] = {
      {3, 3, 0, false},
      {kDashboardShownRows, kDashboardShownRows, 0, false},
      {kDashboardShownRows + 1, kDashboardShownRows, 1, false},
      {kDashboardRowLimit + 7, kDashboardShownRows, kDashboardRowLimit - kDashboardShownRows, true},
  };
  for (const auto& c : cases) {
    const std::string path = dir.Path("rows.html");
    std::vector<std::string> texts;
    for (int i = 0; i < c.Rows; ++i) texts.push_back("row " + std::to_string(i));
    FillReport(grid, texts);
    // The same document and path serve all the cases. Each export has to replace the file and
    // number its reports from 1 again, or "report-1" would not be found.
    document.BeginExport(kExportDashboard, path);
    document.WriteReport(grid, "  Rows");
    document.EndExport();
    const test::DashboardCheck check = test::CheckDashboard(path);
    ASSERT_EQ(check.ExitCode, 0) << testing::PrintToString(check.Lines);
    EXPECT_EQ(check.With("parse-error:"), std::vector<std::string>{}) << c.Rows;
    EXPECT_EQ(check.With("row: report-1 shown").size(), c.Shown) << c.Rows;
    EXPECT_EQ(check.With("row: report-1 hidden").size(), c.Hidden) << c.Rows;
    const std::vector<std::string> note = check.With("limit:");
    ASSERT_EQ(note.size(), c.LimitNote ? 1u : 0u) << c.Rows;
    if (c.LimitNote) {
      EXPECT_NE(note[0].find("The first 1,000 of 1,007 rows"), std::string::npos) << note[0];
    }
    if (c.Hidden > 0) {
      // Row 10 is the eleventh and so the first hidden one. Its number is the row count less 10: 1
      // for 11 rows and 997 for 1,007. This shows that the hidden rows go on where the shown ones
      // end.
      EXPECT_EQ(check.With("row: report-1 hidden").front(),
                "row: report-1 hidden [\"row 10\", \"" + std::to_string(c.Rows - 10) + "\"]");
    }
  }
}

TEST(DashboardWriter, MarkedUpCellsAreDrawnAndSubRowsFollowTheirRow) {
  test::TTempDir dir;
  const std::string path = dir.Path("markup.html");
  TVrTree grid;
  grid.Rows().Clear();
  grid.Columns().Clear();
  grid.Columns().Add("Path", kVrMarkup);
  TVrRow& group = grid.Rows().Add();
  // The codes become elements while the text between them is escaped: the <b> inside the path
  // stays text, although \B makes the path bold. \n gives a line break, and the colour runs until
  // \C-.
  group.SetText(0, "\\B/a<b>\\b\\n\\CFF0000red & \"q\"\\C-");
  grid.Rows().AddChild(group).SetText(0, "\\Ichild\\i");
  TReportDocument document;
  document.BeginExport(kExportDashboard, path);
  document.WriteReport(grid, "  Paths");
  document.EndExport();

  const std::string page = test::ReadFile(path);
  EXPECT_NE(page.find("<tr class=\"h\"><td><b>/a&lt;b&gt;</b><br><span style=\"color:#ff0000\">red &amp; "
                      "&quot;q&quot;</span></td></tr>"),
            std::string::npos)
      << page;
  EXPECT_NE(page.find("<tr class=\"l1\"><td><i>child</i></td></tr>"), std::string::npos) << page;
  const test::DashboardCheck check = test::CheckDashboard(path);
  EXPECT_EQ(check.With("parse-error:"), std::vector<std::string>{});
  // Read back as text, the cell has no trace of the bold, the colour or the line break, so "/a<b>"
  // and "red" stand side by side. The child row follows as a row of its own.
  EXPECT_EQ(check.With("row:"), (std::vector<std::string>{"row: report-1 shown [\"/a<b>red & \\\"q\\\"\"]",
                                                          "row: report-1 shown [\"child\"]"}));
}

TEST(SvgChart, EmptyChartsDrawNothingAndAxesReadRound) {
  TChartModel chart;
  // A new chart has no active series, so the result is an empty string and not an empty frame.
  EXPECT_EQ(SeriesChartSvg(chart), "");
  EXPECT_EQ(BarChartSvg({}), "");
  chart.Series2.Active = true;
  // The largest value, 730, is rounded up to an axis that ends at 1000 and has a mark at 750. The
  // zero for Tuesday is a valid point.
  chart.Series2.Add(730, "Mon");
  chart.Series2.Add(0, "Tue");
  const std::string svg = SeriesChartSvg(chart);
  for (const char* part :
       {">1000</text>", ">750</text>", ">0</text>", ">Mon</text>", "<title>Mon \xE2\x80\x93 Hits: 730"})
    EXPECT_NE(svg.find(part), std::string::npos) << part << " in " << svg;
  EXPECT_EQ(svg.find("class=\"key failed\""), std::string::npos) << "inactive series stay out of the legend";
}

}  // namespace
}  // namespace tarnbeck
