#include "core/report_logs.h"

#include <sys/statvfs.h>
#include <zlib.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "base/error.h"
#include "core/file_list.h"
#include "test_support.h"

namespace tarnbeck {
namespace {

void WriteGzip(const std::string& path, const std::string& content) {
  gzFile file = gzopen(path.c_str(), "wb");
  gzwrite(file, content.data(), static_cast<unsigned>(content.size()));
  gzclose(file);
}

class RecordingObserver : public TLoadObserver {
 public:
  void Status(const std::string& text) override { statuses.push_back(text); }
  void FileText(const std::string& text) override { texts.push_back(text); }
  std::vector<std::string> statuses;
  std::vector<std::string> texts;
};

class ReportLogs : public ::testing::Test {
 protected:
  ReportLogs() : analyzer(home.Dir()) { analyzer.StandardBiasMinutes = 0; }
  test::TTempDir home;
  test::TTempDir logs;
  TLogAnalyzer analyzer;
  RecordingObserver observer;
};

TEST_F(ReportLogs, GzipFilesAreReadFromTheirTemporaryCopies) {
  WriteGzip(logs.Path("access.log.gz"), test::Combined("a", "10:00:00") + test::Combined("b", "10:00:00"));
  WriteGzip(logs.Path("backup.gz"), test::Combined("c", "10:00:00"));
  const TLogFileDataParam files = BuildLogFileList({"1" + logs.Path("*.gz")});
  ASSERT_EQ(files.size(), 2u);
  LoadReportLogs(analyzer, files, observer);
  EXPECT_EQ(analyzer.RequestCount, 3);
  EXPECT_TRUE(std::filesystem::exists(home.Path("access.~xx")));
  EXPECT_TRUE(std::filesystem::exists(home.Path("backup.~xx")));
  EXPECT_EQ(observer.texts[0], "Decompressing \"" + logs.Path("access.log.gz") + "\"");
  EXPECT_EQ(observer.statuses[0], "Loading \"" + logs.Path("access.log.gz") + "\"");
  EXPECT_EQ(observer.statuses.back().rfind("Load time: ", 0), 0u);
}

TEST_F(ReportLogs, CompressedW3CLogIsReadAsW3C) {
  WriteGzip(logs.Path("ex.log.gz"), "#Fields: date time c-ip cs-uri-stem\n2000-10-10 10:00:00 h /a\n");
  LoadReportLogs(analyzer, BuildLogFileList({"1" + logs.Path("ex.log.gz")}), observer);
  EXPECT_EQ(analyzer.RequestCount, 1);
}

TEST_F(ReportLogs, VisitsAcrossTwoFilesAndFinalOrder) {
  logs.Write("1.log", test::Combined("h", "23:40:00") + test::Combined("h", "23:50:00"));
  logs.Write("2.log", test::Combined("h", "00:05:00", "/a", 200, "11") + test::Combined("g", "00:06:00", "/a", 200, "11"));
  LoadReportLogs(analyzer, BuildLogFileList({"1" + logs.Path("1.log"), "1" + logs.Path("2.log")}), observer);
  EXPECT_EQ(analyzer.NextVisit, 3);
  EXPECT_EQ(analyzer.Requests[2].Visit, 1);
  EXPECT_EQ(analyzer.Requests[3].Visit, 2);
}

TEST_F(ReportLogs, FailuresEndTheLoad) {
  logs.Write("a.zip", "PK");
  EXPECT_THROW(
      try { LoadReportLogs(analyzer, BuildLogFileList({"1" + logs.Path("a.zip")}), observer); } catch (const TarnbeckError& e) {
        EXPECT_STREQ(e.what(), "ZIP not implementet yet");
        throw;
      },
      TarnbeckError);

  logs.Write("ok.log", test::Combined("a", "10:00:00"));
  TLogFileDataParam files = BuildLogFileList({"1" + logs.Path("ok.log")});
  files.push_back({logs.Path("gone.log")});
  EXPECT_THROW(LoadReportLogs(analyzer, files, observer), TarnbeckError);
  EXPECT_EQ(analyzer.RequestCount, 1) << "the requests read so far stay";

  std::string big;
  for (int i = 0; i < 2000; ++i) big += test::Combined("h" + std::to_string(i), "10:00:00");
  WriteGzip(logs.Path("cut.gz"), big);
  std::filesystem::resize_file(logs.Path("cut.gz"), std::filesystem::file_size(logs.Path("cut.gz")) / 2);
  EXPECT_THROW(LoadReportLogs(analyzer, BuildLogFileList({"1" + logs.Path("cut.gz")}), observer), TarnbeckError);
}

TEST(DecompressGzip, MembersInTurnPlainFilesAsTheyAreDamageIsAnError) {
  test::TTempDir dir;
  std::string big;  // more than one output piece of the inflater
  for (int i = 0; i < 40000; ++i) big += test::Combined("h" + std::to_string(i), "10:00:00");
  WriteGzip(dir.Path("one.gz"), big);
  WriteGzip(dir.Path("two.gz"), "second member\n");
  const std::string one = test::ReadFile(dir.Path("one.gz"));
  const std::string two = test::ReadFile(dir.Path("two.gz"));
  std::string damaged = one;
  for (size_t i = damaged.size() / 2; i < damaged.size() / 2 + 64; ++i) damaged[i] = static_cast<char>(~damaged[i]);

  const struct {
    const char* Name;
    std::string Content;
    std::string Expected;  // empty: an error
  } cases[] = {
      {"members.gz", one + two, big + "second member\n"},
      {"trailing.gz", two + std::string(100, '\0'), "second member\n"},  // bytes that are no gzip data end it
      {"plain.gz", "not packed\n", "not packed\n"},
      {"empty.gz", "", ""},
      {"damaged.gz", damaged, ""},
      {"cut.gz", one.substr(0, one.size() / 2), ""},
  };
  for (const auto& c : cases) {
    const std::string packed = dir.Write(c.Name, c.Content);
    const std::string target = dir.Path("out.log");
    const bool fails = c.Expected.empty() && !c.Content.empty();
    if (fails) {
      try {
        DecompressGzip(packed, target);
        ADD_FAILURE() << c.Name << " did not fail";
      } catch (const TarnbeckError& error) {
        EXPECT_NE(std::string(error.what()).find("Cannot read file \"" + packed + "\""), std::string::npos) << error.what();
      }
      continue;
    }
    DecompressGzip(packed, target);
    EXPECT_TRUE(test::ReadFile(target) == c.Expected) << c.Name;
  }
}

TEST(DecompressGzip, ContentLargerThanTheLimitIsAnErrorAndLeavesNoFile) {
  test::TTempDir dir;
  WriteGzip(dir.Path("zeros.gz"), std::string(3 * 1024 * 1024, '\0'));  // a few kilobytes packed
  const std::string target = dir.Path("zeros.~xx");
  try {
    DecompressGzip(dir.Path("zeros.gz"), target, 1024 * 1024);
    ADD_FAILURE() << "no error";
  } catch (const TarnbeckError& error) {
    EXPECT_EQ(std::string(error.what()), "Cannot decompress file \"" + dir.Path("zeros.gz") +
                                             "\": its content is larger than the 1.00 Mb that the free space of \"" +
                                             dir.Dir().substr(0, dir.Dir().size() - 1) +
                                             "\" allows. Make room there or unpack the file elsewhere.");
  }
  EXPECT_FALSE(std::filesystem::exists(target)) << "the partial output is removed";

  DecompressGzip(dir.Path("zeros.gz"), target, 3 * 1024 * 1024);  // just fits
  EXPECT_EQ(std::filesystem::file_size(target), 3u * 1024 * 1024);

  // Without a limit given, the folder's free space sets it, with a margin kept.
  struct statvfs space {};
  ASSERT_EQ(statvfs(dir.Dir().c_str(), &space), 0);
  EXPECT_LT(InflateLimit(dir.Dir()), static_cast<uint64_t>(space.f_bavail) * space.f_frsize);
}

}  // namespace
}  // namespace tarnbeck
