/*
 * Table-driven checks of the text a report list shows for its files, and of the rules for report
 * names. Each row of the first table sends three file lists through SummarizeReportFiles and
 * compares a signed size, its text and the period. The name tests cover the order of validation
 * messages and the numbering of copies, where a set of taken names grows between calls.
 */
#include <gtest/gtest.h>

#include <set>

#include "app/report_names.h"
#include "app/report_summary.h"
#include "test_support.h"

namespace tarnbeck {
namespace {

TEST(ReportSummary, WhatTheReportListShows) {
  test::TTempDir dir;
  // Two dated lines two days apart give the period 2000-10-10 - 2000-10-12.
  const std::string plain =
      dir.Write("a.log", test::Combined("h", "10:00:00") + test::Combined("h", "12:00:00", "/a", 200, "12"));
  // A packed file's size counts as negative: these 100 bytes come back as R = -100, shown as "100
  // bytes".
  const std::string packed = dir.Write("b.log.gz", std::string(100, 'x'));
  const std::string noLines = dir.Write("notes.txt", "no log line here\n");
  const struct {
    std::string LogFiles, FtpFiles, WebFiles;
    double R;
    const char* Size;
    const char* Dates;
  } cases[] = {
      {"", "1/logs/access.log", "", 0, "??? bytes", "(No local files)"},
      {"", "", "", -1, "0 bytes", "(No files selected)"},
      {"1" + packed, "", "", -100, "100 bytes", "(Compressed files)"},
      {"1" + plain + "\r\n0" + packed, "", "", 0, "", "2000-10-10 - 2000-10-12"},
      {"1" + dir.Path("missing.log"), "", "", 0, "??? bytes", "(No local files)"},
      // Files without a dated line have no period to show (the dates read "-3391-09-26 - 1899-12-30").
      {"1" + noLines, "", "", 17, "17 bytes", "(No log lines found)"},
  };
  for (const auto& c : cases) {
    const TReportSummary summary = SummarizeReportFiles(c.LogFiles, c.FtpFiles, c.WebFiles, Locale::C());
    // R = 0 with an empty Size marks a row that checks the dates alone; R = 0 with a Size text is
    // still compared.
    if (c.R != 0 || *c.Size != '\0') {
      EXPECT_EQ(summary.R, c.R) << c.LogFiles;
    }
    if (*c.Size != '\0') {
      EXPECT_EQ(summary.SizeText, c.Size) << c.LogFiles;
    }
    EXPECT_EQ(summary.DateText, c.Dates) << c.LogFiles;
  }
}

TEST(ReportNames, ValidationMessagesInOrder) {
  EXPECT_EQ(ValidateReportSettings("", ""), "Domain Name is missing");
  EXPECT_EQ(ValidateReportSettings("example.com", ""), "Report Name is missing");
  EXPECT_EQ(ValidateReportSettings("www.example.com", "A"), "Invalid Domain Name");
  EXPECT_EQ(ValidateReportSettings("ww.example.com", "A"), "Invalid Domain Name");
  EXPECT_EQ(ValidateReportSettings("WWW.example.com", "A"), "");
}

TEST(ReportNames, CopyNamesCountUp) {
  std::set<std::string> names = {"A"};
  // Captures names by reference, so each inserted copy counts as taken in the next call.
  const auto exists = [&](const std::string& name) { return names.count(name) > 0; };
  names.insert(CopyName("A", exists));
  names.insert(CopyName("A", exists));
  EXPECT_EQ(names, (std::set<std::string>{"A", "Copy of A", "Copy (2) of A"}));
  // A long name's copies stay distinct once cut to the stored length.
  const std::string longName(40, 'n');
  names.insert(CopyName(longName, exists));
  const std::string second = CopyName(longName, exists);
  // "Copy (2) of " takes 12 of the 30 characters, leaving 18 of the name; the number stands in
  // front, so the cut cannot remove it.
  EXPECT_EQ(second, ("Copy (2) of " + longName).substr(0, 30));
}

}  // namespace
}  // namespace tarnbeck
