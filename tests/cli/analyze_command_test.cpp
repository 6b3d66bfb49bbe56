// Runs the tarnbeck-cli binary as a user would.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <string>

#include "test_support.h"

namespace tarnbeck {
namespace {

struct Result {
  int ExitCode;
  std::string Output;
};

Result RunCli(const std::string& home, const std::string& args) {
  const std::string command = "TARNBECK_HOME='" + home + "' TZ=UTC '" TARNBECK_CLI "' " + args + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  std::string output;
  std::array<char, 4096> buffer;
  size_t n;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) output.append(buffer.data(), n);
  const int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

TEST(AnalyzeCommand, PrintsTheLoadTotals) {
  test::TTempDir dir;
  const std::string log = dir.Write("a.log", test::Combined("a", "10:00:00", "/a", 304) +
                                                 test::Combined("a", "10:10:00", "/b", 404) +
                                                 test::Combined("b", "11:00:00", "/c.gif", 206));
  const Result result = RunCli(dir.Dir(), "analyze --exclude-ext png " + log);
  ASSERT_EQ(result.ExitCode, 0) << result.Output;
  for (const char* line : {"Requests: 3\n", "Visits: 2\n", "First request: 2000-10-10 10:00:00\n",
                           "Last request: 2000-10-10 11:00:00\n", "Total bytes: 300 bytes\n",
                           "Not modified (304): 1\n", "Partial content (206): 1\n", "Client errors (4xx): 1\n",
                           "NCSA"})
    EXPECT_NE(result.Output.find(line), std::string::npos) << line << " in\n" << result.Output;

  const Result excluded = RunCli(dir.Dir(), "analyze --exclude-ext gif,jpg --period days:1 " + log);
  EXPECT_NE(excluded.Output.find("Requests: 2\n"), std::string::npos) << excluded.Output;
}

TEST(AnalyzeCommand, ErrorsAndExitCodes) {
  test::TTempDir dir;
  const struct {
    const char* Args;
    int ExitCode;
    const char* Message;
  } cases[] = {
      {"", 2, "usage:"},
      {"analyze", 2, "no log file given"},
      {"analyze --period weeks:2 x.log", 2, "--period takes"},
      {"analyze --timezone 13 x.log", 2, "--timezone"},
      {"analyze --bogus x.log", 2, "unknown option --bogus"},
      {"frobnicate", 2, "unknown command"},
      {"analyze /nonexistent/access.log", 1, "no log file matches \"/nonexistent/access.log\""},
  };
  for (const auto& c : cases) {
    const Result result = RunCli(dir.Dir(), c.Args);
    EXPECT_EQ(result.ExitCode, c.ExitCode) << c.Args << "\n" << result.Output;
    EXPECT_NE(result.Output.find(c.Message), std::string::npos) << c.Args << "\n" << result.Output;
  }
  const Result folder = RunCli(dir.Dir(), "analyze " + dir.Dir());
  EXPECT_EQ(folder.ExitCode, 1);
  EXPECT_NE(folder.Output.find("is not a log file"), std::string::npos) << folder.Output;
}

TEST(AnalyzeCommand, UnreadableFileIsAnError) {
  test::TTempDir dir;
  const std::string log = dir.Write("a.log", test::Combined("a", "10:00:00"));
  if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
  chmod(log.c_str(), 0);
  const Result result = RunCli(dir.Dir(), "analyze " + log);
  EXPECT_EQ(result.ExitCode, 1);
  EXPECT_NE(result.Output.find("Cannot open file"), std::string::npos) << result.Output;
}

}  // namespace
}  // namespace tarnbeck
