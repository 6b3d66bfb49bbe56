/*
 * Runs the visitor reports on small logs and compares whole grid rows, joined with "|". The
 * fixture writes its own lists of domains, browsers, systems and page extensions, so the expected
 * names depend on nothing outside the test. In the reports with percentages, hits and visits each
 * have a total of their own, and a visit can be counted under a different row than some of its
 * hits. Rows with equal counts have no fixed order, so those tests compare sets.
 */
#include "core/reports/visitor_reports.h"

#include <gtest/gtest.h>

#include <set>

#include "core/report_fixture.h"

namespace tarnbeck {
namespace {

// The size is fixed at 1 and there is no referrer. The user "-" stands for a request without a
// login.
std::string Request(const std::string& host, const std::string& clock, const std::string& target,
                    const std::string& agent = "UA", const std::string& user = "-", int status = 200) {
  return host + " - " + user + " [10/Oct/2000:" + clock + " +0000] \"GET " + target + " HTTP/1.1\" " +
         std::to_string(status) + " 1 \"-\" \"" + agent + "\"\n";
}

class VisitorReports : public test::ReportFixture {
 protected:
  // The base class is built first, so dir and analyzer can be used here. The order of the list
  // lines matters: Edge stands before Chrome because its agents contain "Chrome/" too. Two lines
  // name Chrome, and their hits have to end up in one row. The blank line must not end the
  // reading, or CriOS would be lost.
  VisitorReports() {
    dir.Write("TopDomain.txt", "\"Germany\",DE,whois.denic.de\r\n\"Commercial\",com\r\n");
    dir.Write("UserAgents.txt", "Edge\tEdg/\r\nChrome\tChrome/\r\n\r\nChromium\tChromium/\r\nChrome\tCriOS/\r\n");
    dir.Write("OperatingSystems.txt", "Android\tAndroid\r\nLinux\tLinux\r\n");
    dir.Write("WebPageExts.txt", "html\r\n");
    test::ChangeSettings(analyzer, [](TLoadSettings& settings) { settings.DefaultPage = "index.html"; });
  }
  std::string Row(int row) const {
    std::string text;
    for (int c = 0; c < grid.Columns().Count(); ++c) text += (c > 0 ? "|" : "") + Text(row, c);
    return text;
  }
  std::string Rows() const {
    std::string text;
    for (int row = 0; row < grid.Rows().Count(); ++row) text += Row(row) + "\n";
    return text;
  }
  // The rows whatever their order: the sort leaves equal counts in no defined order.
  std::multiset<std::string> RowSet() const {
    std::multiset<std::string> rows;
    for (int row = 0; row < grid.Rows().Count(); ++row) rows.insert(Row(row));
    return rows;
  }
};

TEST_F(VisitorReports, TopDomains) {
  Load(Request("a.example.de", "10:00:00", "/a") + Request("a.example.de", "10:00:01", "/b") +
       Request("b.example.com", "11:00:00", "/a") + Request("c.example.xyz", "12:00:00", "/a") +
       Request("d.example.", "13:00:00", "/a") + Request("10.1.2.3", "14:00:00", "/a"));
  Run("actVisitTopDomain");
  // Two of six hits are 33.33%, and one of five visits is 20.00%. The rows add up to four hits: of
  // the three hosts without a listed domain just one gets a row, yet all of them count in the
  // totals.
  EXPECT_EQ(Row(0), "Germany (DE)|2|33.33%|1|20.00%") << "largest hits first";
  EXPECT_EQ(RowSet(),
            (std::multiset<std::string>{"Germany (DE)|2|33.33%|1|20.00%", "[Unknown] (XXXXX)|1|16.67%|1|20.00%",
                                        "Commercial (COM)|1|16.67%|1|20.00%"}));
  ASSERT_EQ(chart.Series4.Points.size(), 3u);
  // The number in the label is the visit count 1, not the 2 hits.
  EXPECT_EQ(chart.Series4.Points[0].Label, "Germany (DE) (1)");
}

TEST_F(VisitorReports, DomainsOfNamedHostsOnly) {
  Load(Request("a.b.example", "10:00:00", "/a") + Request("a.b.example", "10:00:01", "/b") +
       Request("c.b.example", "11:00:00", "/a") + Request("localhost", "12:00:00", "/a") +
       Request("10.1.2.3", "13:00:00", "/a"));
  Run("actVisitDomains");
  // The numeric address is left out of the totals as well, so b.example has 3 of 4 hits and 2 of 3
  // visits. Its two hosts are merged by dropping their first part, while localhost has none to
  // drop and stays whole.
  EXPECT_EQ(Rows(),
            "b.example|3|75.00%|2|66.67%\n"
            "localhost|1|25.00%|1|33.33%\n");
}

TEST_F(VisitorReports, BrowsersWithNetscapeRowsAndMergedNames) {
  Load(Request("a", "10:00:00", "/", "Mozilla/5.0 (X11) Chrome/120.0 Safari/537.36") +
       Request("b", "10:00:00", "/", "Mozilla/5.0 (iPhone) CriOS/120.0 Mobile") +
       Request("c", "10:00:00", "/", "Mozilla/5.0 Chrome/120.0 Edg/120.0") +
       Request("d", "10:00:00", "/", "Mozilla/4.0 (compatible)") + Request("e", "10:00:00", "/", "Mozilla") +
       Request("f", "10:00:00", "/", "curl/8.0") + Request("f", "10:00:01", "/", "Mozilla/4.0 (compatible)"));
  Run("actVisitBrowser");
  // Seven hits in six visits. Host f counts one hit as Unknown and one as Netscape 4.x, but its
  // visit goes to Unknown, the agent of its first request. Netscape 4.x therefore has 2 hits and 1
  // visit. Chrome's two hits come from different ids.
  EXPECT_EQ(RowSet(), (std::multiset<std::string>{"Chrome|2|28.57%|2|33.33%", "Netscape 4.x|2|28.57%|1|16.67%",
                                                  "Unknown|1|14.29%|1|16.67%", "Netscape|1|14.29%|1|16.67%",
                                                  "Edge|1|14.29%|1|16.67%"}));
}

TEST_F(VisitorReports, OperatingSystemsFirstContainedIdWins) {
  // The first agent contains both ids, and Android wins because it is listed before Linux. Host
  // b's two requests are one visit, hence 2 of 4 hits but 1 of 3 visits.
  Load(Request("a", "10:00:00", "/", "Mozilla/5.0 (Linux; Android 14)") + Request("b", "10:00:00", "/", "X11; Linux") +
       Request("b", "10:00:01", "/", "X11; Linux") + Request("c", "10:00:00", "/", "Mozilla/4.0"));
  Run("actVisitOpSystem");
  EXPECT_EQ(Row(0), "Linux|2|50.00%|1|33.33%");
  EXPECT_EQ(RowSet(), (std::multiset<std::string>{"Linux|2|50.00%|1|33.33%", "Android|1|25.00%|1|33.33%",
                                                  "Unknown|1|25.00%|1|33.33%"}));
}

TEST_F(VisitorReports, AuthenticatedUsers) {
  Load(Request("a", "10:00:00", "/m/", "UA", "jane") + Request("a", "10:00:01", "/m/x", "UA", "jane", 401) +
       Request("a", "10:00:02", "/m/y", "UA", "jane") + Request("b", "10:00:00", "/", "UA", "-") +
       Request("c", "10:00:00", "/m/", "UA", "joe"));
  Run("actVisitAuthUsers");
  // The first number, 3, includes jane's request that ended in 401. The request of user "-" gives
  // no row.
  EXPECT_EQ(Rows(), "jane|3|2|1\njoe|1|1|1\n");
}

// Five visits take three different paths. Hosts a and b go from the home page to /p.html, d and e
// from /q.html to the home page. Host c's path from home to /q.html occurs once and gets no row.
TEST_F(VisitorReports, PathsThatOccurTwice) {
  Load(Request("a", "10:00:00", "/") + Request("a", "10:00:01", "/logo.gif") + Request("a", "10:00:02", "/p.html") +
       Request("b", "10:00:00", "/index.html") + Request("b", "10:00:02", "/p.html") +
       Request("c", "10:00:00", "/index.html") + Request("c", "10:00:02", "/q.html") +
       Request("d", "10:00:00", "/q.html") + Request("d", "10:00:01", "/") + Request("e", "10:00:00", "/q.html") +
       Request("e", "10:00:01", "/"));
  Run("actVisitPaths");
  // The cells hold raw markup, so the colour codes around the home page are part of the expected
  // text.
  EXPECT_EQ(RowSet(), (std::multiset<std::string>{"\\CFF0000/ [homepage] >> \\C-/p.html|2",
                                                  "/q.html\\CFF0000 >> \\C-\\CFF0000/ [homepage] >> \\C-|2"}))
      << "the home page by / or /index.html; images are no pages; a path ending home keeps its marker";
}

}  // namespace
}  // namespace tarnbeck
