/*
 * Writes small logs into a temporary folder and checks how a list of marked paths becomes file
 * records, and how a file's format and time span are read. BuildLogFileList expands the paths and
 * fills in the format, while ExamineLogFile is run directly on a record that holds just a name.
 * Times are counted in days, with 0 where none was read.
 */
#include "core/file_list.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace tarnbeck {
namespace {

using test::At;

TEST(FileList, ActiveLinesWildcardsAndFilesOnly) {
  test::TTempDir dir;
  dir.Write("logs/a.log", test::Combined("h", "10:00:00"));
  dir.Write("logs/b.log", test::Combined("h", "11:00:00"));
  dir.Write("logs/c.log.gz", "not examined");
  dir.Write("logs/sub.log/inner", "x");  // a folder that matches the wildcard
  dir.Write("other.log", "x");
  // The first character switches a line: "1" takes it, while "0", "x" and an empty line add
  // nothing. Of the four matches for the wildcard the folder drops out, which leaves a.log, b.log
  // and c.log.gz; missing.log adds no record either.
  const TLogFileDataParam files = BuildLogFileList({"1" + dir.Path("logs/*.log*"), "0" + dir.Path("other.log"), "",
                                                    "x" + dir.Path("other.log"), "1" + dir.Path("missing.log")});
  ASSERT_EQ(files.size(), 3u);
  EXPECT_EQ(files[0].FileName, dir.Path("logs/a.log"));
  EXPECT_EQ(files[0].FormatCode, kFormatNcsa);
  EXPECT_EQ(files[0].Size, test::Combined("h", "10:00:00").size());
  EXPECT_EQ(files[2].FileName, dir.Path("logs/c.log.gz"));
  EXPECT_EQ(files[2].FormatCode, kFormatUnexamined);
  EXPECT_EQ(files[2].FirstTime, 0);
}

// A name with wildcard characters, as a file manager hands it over, is taken as written when no
// file matches it as a pattern.
TEST(FileList, FileNamedLikeAPattern) {
  test::TTempDir dir;
  dir.Write("access[1].log", test::Combined("h", "10:00:00"));
  std::vector<std::string> notFound;
  // As a pattern, [1] stands for the single character 1, so it would match access1.log and not the
  // file written here. gone[1].log fails both as a pattern and as a name, and so ends up in
  // notFound.
  const TLogFileDataParam files =
      BuildLogFileList({"1" + dir.Path("access[1].log"), "1" + dir.Path("gone[1].log")}, &notFound);
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].FileName, dir.Path("access[1].log"));
  EXPECT_EQ(files[0].FormatCode, kFormatNcsa);
  EXPECT_EQ(notFound, std::vector<std::string>{dir.Path("gone[1].log")});
}

TEST(FileList, ExamineNcsaFirstAndLastLines) {
  test::TTempDir dir;
  std::string log = "h - - [10/oct/2000:10:00:00 +0000] \"GET / HTTP/1.0\" 200 1\n";
  for (int i = 0; i < 200; ++i) log += test::Combined("h", "11:00:00");
  log += "h - - [12/Xyz/2000:12:00:00 +0000] \"GET / HTTP/1.0\" 200 1\n";  // unknown month: January
  TLogFileData file{dir.Write("a.log", log)};
  ExamineLogFile(file);
  // Minutes become a fraction of a day, so the checks below compare whole milliseconds rather than
  // exact doubles.
  const double bias = StandardTimeBiasMinutes() / 1440.0;
  EXPECT_EQ(file.FormatCode, kFormatNcsa);
  EXPECT_EQ(SpanToMs(file.FirstTime), SpanToMs(At(2000, 10, 10, 10) - bias));
  // The time comes from the last line, not from the latest one: 12 January lies before the first
  // time.
  EXPECT_EQ(SpanToMs(file.LastTime), SpanToMs(At(2000, 1, 12, 12) - bias));
}

TEST(FileList, ExamineW3C) {
  test::TTempDir dir;
  TLogFileData file{dir.Write("ex.log",
                              "#Version: 1.0\n#Fields: date time c-ip\n2000-10-10 10:00:00 h\n"
                              "2000-10-11 23:59:59 h\n")};
  ExamineLogFile(file);
  EXPECT_EQ(file.FormatCode, kFormatW3C);
  // No bias is subtracted here, unlike in the NCSA case.
  EXPECT_EQ(file.FirstTime, At(2000, 10, 10, 10));
  EXPECT_EQ(file.LastTime, At(2000, 10, 11, 23, 59, 59));

  // The declared order puts "10:00:00" under date and "h" under time, so FirstTime stays 0
  // although the format is still recognised.
  TLogFileData other{dir.Write("ex2.log", "#Fields: c-ip date time\n2000-10-10 10:00:00 h\n")};
  ExamineLogFile(other);
  EXPECT_EQ(other.FormatCode, kFormatW3C);
  EXPECT_EQ(other.FirstTime, 0);
}

}  // namespace
}  // namespace tarnbeck
