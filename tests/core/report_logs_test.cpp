/*
 * Tests loading a list of log files, plain or gzip, into the analyzer, and the gzip unpacking
 * beneath it. LoadReportLogs unpacks a compressed file to a temporary copy in the analyzer's
 * folder, reads it, removes it and goes on to the next file, then sorts the requests; an observer
 * is told of each step. The tests use observers both to record those steps and to ask for a stop
 * at a chosen one. A stop ends the load quietly and sets Cancelled, whereas a damaged or missing
 * file throws TarnbeckError.
 */
#include "core/report_logs.h"

#include <gtest/gtest.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <zlib.h>

#include <filesystem>
#include <stop_token>

#include "base/error.h"
#include "base/free_space.h"
#include "core/file_list.h"
#include "test_support.h"

namespace tarnbeck {
namespace {

// The file is complete only after gzclose, which writes what is still buffered and the trailer;
// tests that need a damaged file spoil it afterwards.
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

// The logs lie in a folder apart from the analyzer's own, so a search of home finds temporary
// copies and not the inputs. The analyzer is built from home's path, so home has to be declared
// before it.
class ReportLogs : public ::testing::Test {
 protected:
  ReportLogs() : analyzer(home.Dir(), {.StandardBiasMinutes = 0}) {}
  test::TTempDir home;
  test::TTempDir logs;
  TLogAnalyzer analyzer;
  RecordingObserver observer;
};

// The temporary files in a folder while a load runs, noted when each file starts loading.
class TempFileObserver : public RecordingObserver {
 public:
  explicit TempFileObserver(std::string folder) : folder_(std::move(folder)) {}
  void Status(const std::string& text) override {
    // Records the text first, then looks into the folder while the call still holds up the load,
    // so a copy in use at that moment is seen.
    RecordingObserver::Status(text);
    for (std::string& name : test::TemporaryFileNames(folder_)) seen.push_back(std::move(name));
  }
  std::vector<std::string> seen;

 private:
  std::string folder_;
};

TEST_F(ReportLogs, GzipFilesAreReadFromTemporaryCopiesOfThisProcessThatGoAfterwards) {
  WriteGzip(logs.Path("access.log.gz"), test::Combined("a", "10:00:00") + test::Combined("b", "10:00:00"));
  WriteGzip(logs.Path("backup.gz"), test::Combined("c", "10:00:00"));
  const TLogFileDataParam files = BuildLogFileList({"1" + logs.Path("*.gz")});
  ASSERT_EQ(files.size(), 2u);
  TempFileObserver watcher(home.Dir());
  LoadReportLogs(analyzer, files, watcher);
  EXPECT_EQ(analyzer.RequestCount, 3);
  const std::string pid = std::to_string(getpid());
  // Two names in all means one copy per file. Had the first copy still been there when the second
  // file started, it would have been noted again, making three.
  ASSERT_EQ(watcher.seen.size(), 2u);
  // Searching backwards from position 0 can match only at the start, so this tests a prefix. Both
  // extensions of access.log.gz are gone from the copy's name.
  EXPECT_EQ(watcher.seen[0].rfind("access." + pid + "-", 0), 0u) << watcher.seen[0];
  EXPECT_EQ(watcher.seen[1].rfind("backup." + pid + "-", 0), 0u) << watcher.seen[1];
  EXPECT_TRUE(test::TemporaryFileNames(home.Dir()).empty()) << "each copy goes once it is read";
  EXPECT_EQ(watcher.texts[0], "Decompressing \"" + logs.Path("access.log.gz") + "\"");
  EXPECT_EQ(watcher.statuses[0], "Loading \"" + logs.Path("access.log.gz") + "\"");
  EXPECT_EQ(watcher.statuses.back().rfind("Load time: ", 0), 0u);
}

// Asks the load to stop when its dialog text starts with a given text, after its first file, or
// when the progress bar moves while that text is shown.
class StopAt : public RecordingObserver, public TProgressSink {
 public:
  enum TWhen { AtText, AfterFirstFile, AtProgress };
  StopAt(TWhen when, std::string text) : when_(when), text_(std::move(text)) {}
  void FileText(const std::string& text) override {
    RecordingObserver::FileText(text);
    // Worked out anew for each text, so it holds only while the wanted step is on show. An empty
    // wanted text matches each one.
    showing_ = text.rfind(text_, 0) == 0;
    if (when_ == AtText && showing_) source.request_stop();
  }
  void FileDone() override {
    // Called after later files too, but a second stop request changes nothing.
    if (when_ == AfterFirstFile) source.request_stop();
  }
  // The observer is its own progress sink, which lets SetPosition see the text that FileText noted
  // last.
  TProgressSink* Progress() override { return this; }
  void SetMax(int) override {}
  void SetPosition(int position) override {
    // Position 0 is only the start of the bar, so the stop waits until the step has moved on.
    if (when_ == AtProgress && showing_ && position > 0) source.request_stop();
  }
  std::stop_source source;

 private:
  TWhen when_;
  std::string text_;
  bool showing_ = false;
};

TEST_F(ReportLogs, AStopEndsTheLoadAtTheNextStepAndKeepsWhatWasRead) {
  std::string first;
  for (int i = 0; i < 10; ++i) first += test::Combined("a" + std::to_string(i), "10:00:00");
  std::string second;  // several megabytes once inflated, so the inflater looks at the stop
  for (int i = 0; i < 60000; ++i) second += test::Combined("b" + std::to_string(i % 500), "11:00:00");
  logs.Write("1.log", first);
  WriteGzip(logs.Path("2.log.gz"), second);
  const TLogFileDataParam files = BuildLogFileList({"1" + logs.Path("1.log"), "1" + logs.Path("2.log.gz")});
  ASSERT_EQ(files.size(), 2u);

  // The first file gives 10 requests. A stop at any point up to the start of reading the second
  // keeps just those, while one during the final sort leaves none.
  const struct {
    const char* Name;
    StopAt::TWhen When;
    std::string Text;
    int32_t Kept;  // requests in the store afterwards
  } cases[] = {
      {"while the second file inflates", StopAt::AtText, "Decompressing", 10},
      {"between the two files", StopAt::AfterFirstFile, "", 10},
      {"while the second file's lines are read", StopAt::AtText, "2.log.gz", 10},
      {"during the final sort", StopAt::AtProgress, "Sorting", 0},
  };
  for (const auto& c : cases) {
    // A stop source cannot be reset once used, so each case has its own. The analyzer is shared,
    // so each load must also clear away what the cancelled one before it left.
    StopAt stopper(c.When, c.Text);
    LoadReportLogs(analyzer, files, stopper, stopper.source.get_token());
    EXPECT_TRUE(analyzer.Cancelled()) << c.Name;
    EXPECT_EQ(analyzer.RequestCount, c.Kept) << c.Name;
    for (int32_t i = 1; i < analyzer.RequestCount; ++i)
      EXPECT_LE(analyzer.Requests[i - 1].Visit, analyzer.Requests[i].Visit) << c.Name << ": what stays is ordered";
    EXPECT_TRUE(test::TemporaryFileNames(home.Dir()).empty()) << c.Name;
  }
  // This text never appears, so the load runs through: 10 and 60000 requests, with nothing added
  // from the earlier cases and Cancelled back to false.
  StopAt never(StopAt::AtText, "nothing shows this");
  LoadReportLogs(analyzer, files, never, never.source.get_token());
  EXPECT_FALSE(analyzer.Cancelled());
  EXPECT_EQ(analyzer.RequestCount, 60010);
}

TEST(DecompressGzip, AStopEndsTheInflationAndLeavesNoFile) {
  test::TTempDir dir;
  WriteGzip(dir.Path("zeros.gz"), std::string(8 << 20, '\0'));
  std::stop_source source;
  source.request_stop();
  // A stop is reported by returning false, not by an error. It was requested before the call, so
  // the 8 MB are not unpacked; without a token the same file goes through.
  EXPECT_FALSE(DecompressGzip(dir.Path("zeros.gz"), dir.Path("out"), source.get_token()));
  EXPECT_FALSE(std::filesystem::exists(dir.Path("out")));
  EXPECT_TRUE(DecompressGzip(dir.Path("zeros.gz"), dir.Path("out")));
  EXPECT_EQ(std::filesystem::file_size(dir.Path("out")), 8u << 20);
}

// Nothing in the call names a format, so it has to be found in the unpacked text. The #Fields line
// describes the columns and is not counted as a request.
TEST_F(ReportLogs, CompressedW3CLogIsReadAsW3C) {
  WriteGzip(logs.Path("ex.log.gz"), "#Fields: date time c-ip cs-uri-stem\n2000-10-10 10:00:00 h /a\n");
  LoadReportLogs(analyzer, BuildLogFileList({"1" + logs.Path("ex.log.gz")}), observer);
  EXPECT_EQ(analyzer.RequestCount, 1);
}

TEST_F(ReportLogs, VisitsAcrossTwoFilesAndFinalOrder) {
  logs.Write("1.log", test::Combined("h", "23:40:00") + test::Combined("h", "23:50:00"));
  logs.Write("2.log",
             test::Combined("h", "00:05:00", "/a", 200, "11") + test::Combined("g", "00:06:00", "/a", 200, "11"));
  LoadReportLogs(analyzer, BuildLogFileList({"1" + logs.Path("1.log"), "1" + logs.Path("2.log")}), observer);
  // From 23:50 to 00:05 is 15 minutes, so h's visit goes on across midnight and into the second
  // file. With g's visit that makes 1 and 2, and the next free number is 3.
  EXPECT_EQ(analyzer.NextVisit, 3);
  EXPECT_EQ(analyzer.Requests[2].Visit, 1);
  EXPECT_EQ(analyzer.Requests[3].Visit, 2);
}

TEST_F(ReportLogs, FailuresEndTheLoad) {
  logs.Write("a.zip", "PK");
  EXPECT_THROW(
      try {
        LoadReportLogs(analyzer, BuildLogFileList({"1" + logs.Path("a.zip")}), observer);
      } catch (const TarnbeckError& e) {
        EXPECT_STREQ(e.what(), "ZIP not implementet yet");
        // Thrown again so that the enclosing EXPECT_THROW sees it once the text has been checked.
        throw;
      },
      TarnbeckError);

  logs.Write("ok.log", test::Combined("a", "10:00:00"));
  TLogFileDataParam files = BuildLogFileList({"1" + logs.Path("ok.log")});
  // Added by hand, as the file does not exist. It comes second, so ok.log has been read by the
  // time the load fails.
  files.push_back({logs.Path("gone.log")});
  EXPECT_THROW(LoadReportLogs(analyzer, files, observer), TarnbeckError);
  EXPECT_EQ(analyzer.RequestCount, 1) << "the requests read so far stay";

  std::string big;
  for (int i = 0; i < 2000; ++i) big += test::Combined("h" + std::to_string(i), "10:00:00");
  WriteGzip(logs.Path("cut.gz"), big);
  // Half the file still unpacks, but the stream ends without its trailer, and that has to count as
  // a failure.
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
  // Flipping all bits changes each of the 64 bytes for certain. They lie in the middle, so header
  // and trailer stay intact and the fault shows only while inflating.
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
    // The cases share one output file, so old content must be replaced: empty.gz runs after
    // plain.gz and has to leave nothing of "not packed".
    const std::string target = dir.Path("out.log");
    // An empty input also expects empty output, so it must be told apart from the cases that
    // expect an error.
    const bool fails = c.Expected.empty() && !c.Content.empty();
    if (fails) {
      try {
        DecompressGzip(packed, target);
        ADD_FAILURE() << c.Name << " did not fail";
      } catch (const TarnbeckError& error) {
        EXPECT_NE(std::string(error.what()).find("Cannot read file \"" + packed + "\""), std::string::npos)
            << error.what();
      }
      continue;
    }
    DecompressGzip(packed, target);
    // Compared inside EXPECT_TRUE so that a mismatch does not print megabytes of log text.
    EXPECT_TRUE(test::ReadFile(target) == c.Expected) << c.Name;
  }
}

TEST(DecompressGzip, ContentLargerThanTheLimitIsAnErrorAndLeavesNoFile) {
  test::TTempDir dir;
  WriteGzip(dir.Path("zeros.gz"), std::string(3 * 1024 * 1024, '\0'));  // a few kilobytes packed
  const std::string target = dir.Path("zeros.~xx");
  try {
    DecompressGzip(dir.Path("zeros.gz"), target, {}, 1024 * 1024);
    ADD_FAILURE() << "no error";
  } catch (const TarnbeckError& error) {
    // The message gives the limit, not the content's size, and names the folder without the slash
    // that Dir() ends in.
    EXPECT_EQ(std::string(error.what()), "Cannot decompress file \"" + dir.Path("zeros.gz") +
                                             "\": its content is larger than the 1.00 Mb that the free space of \"" +
                                             dir.Dir().substr(0, dir.Dir().size() - 1) +
                                             "\" allows. Make room there or unpack the file elsewhere.");
  }
  EXPECT_FALSE(std::filesystem::exists(target)) << "the partial output is removed";

  // The limit itself is allowed: content of exactly 3 MB passes.
  DecompressGzip(dir.Path("zeros.gz"), target, {}, 3 * 1024 * 1024);  // just fits
  EXPECT_EQ(std::filesystem::file_size(target), 3u * 1024 * 1024);

  // Without a limit given, the folder's free space sets it, with a margin kept.
  struct statvfs space {};
  ASSERT_EQ(statvfs(dir.Dir().c_str(), &space), 0);
  // The blocks open to ordinary users times the block size give the free bytes. The result must
  // stay below that, so a full unpacking never uses up the disk.
  EXPECT_LT(SpaceToFill(dir.Dir()), static_cast<uint64_t>(space.f_bavail) * space.f_frsize);
}

}  // namespace
}  // namespace tarnbeck
