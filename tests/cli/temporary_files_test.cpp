// The program folder holds no temporary file of a command once it ends: after success, after an
// error and after Ctrl-C.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "cli/cli_runner.h"
#include "test_support.h"

namespace tarnbeck {
namespace {

using TemporaryFiles = test::CliFixture;

// A gzip log of many members of the same lines: quick to write, long enough to load that an
// interrupt finds the command still at work.
void WriteLongGzipLog(const std::string& path, int members) {
  std::string lines;
  for (int i = 0; i < 10000; ++i)
    lines += test::Combined("10.0.0." + std::to_string(i % 200), "10:00:00", "/p" + std::to_string(i % 50));
  const std::string member = path + ".member";
  gzFile file = gzopen(member.c_str(), "wb1");
  gzwrite(file, lines.data(), static_cast<unsigned>(lines.size()));
  gzclose(file);
  const std::string packed = test::ReadFile(member);
  std::filesystem::remove(member);
  std::string all;
  for (int i = 0; i < members; ++i) all += packed;
  FILE* out = std::fopen(path.c_str(), "wb");
  std::fwrite(all.data(), 1, all.size(), out);
  std::fclose(out);
}

// Starts the command, sends SIGINT once a temporary file shows in the program's folder and
// returns the exit code (-1 when the command was over before that).
int InterruptWhileAtWork(const std::string& home, const std::vector<std::string>& args) {
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    setenv("TARNBECK_HOME", home.c_str(), 1);
    setenv("TZ", "UTC", 1);
    std::vector<char*> argv{const_cast<char*>(TARNBECK_CLI)};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    freopen("/dev/null", "w", stdout);
    freopen("/dev/null", "w", stderr);
    execv(TARNBECK_CLI, argv.data());
    _exit(127);
  }
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (test::TemporaryFileNames(home).empty()) {
    if (waitpid(pid, &status, WNOHANG) == pid || std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  kill(pid, SIGINT);
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(TemporaryFiles, NoneIsLeftAfterSuccessAnErrorOrCtrlC) {
  WriteLongGzipLog(logs.Path("long.log.gz"), 300);
  WriteLongGzipLog(logs.Path("short.log.gz"), 1);
  const std::string damaged = logs.Write("damaged.log.gz", test::ReadFile(logs.Path("short.log.gz")).substr(0, 2000));
  Ok("reports add Long --domain example.com --log '" + logs.Path("long.log.gz") + "'");
  Ok("reports add Short --domain example.com --log '" + logs.Path("short.log.gz") + "'");
  Ok("reports add Damaged --domain example.com --log '" + logs.Path("short.log.gz") + "' --log '" + damaged + "'");

  const struct {
    std::string Args;
    int ExitCode;
  } commands[] = {
      {"analyze '" + logs.Path("short.log.gz") + "'", 0},
      {"analyze '" + logs.Path("short.log.gz") + "' '" + damaged + "'", 1},
      {"open Short", 0},
      {"open Damaged", 1},
  };
  for (const auto& c : commands) {
    EXPECT_EQ(Cli(c.Args).ExitCode, c.ExitCode) << c.Args;
    EXPECT_TRUE(test::TemporaryFileNames(home.Dir()).empty()) << c.Args;
  }

  // Whatever step the interrupt meets (inflating, reading, sorting or printing), the command ends
  // with the shell's code for it.
  EXPECT_EQ(InterruptWhileAtWork(home.Dir(), {"analyze", logs.Path("long.log.gz")}), 130);
  EXPECT_TRUE(test::TemporaryFileNames(home.Dir()).empty());
  EXPECT_EQ(InterruptWhileAtWork(home.Dir(), {"open", "Long"}), 130);
  EXPECT_TRUE(test::TemporaryFileNames(home.Dir()).empty());
}

TEST_F(TemporaryFiles, TwoProcessesSharingTheFolderEachReadTheirOwnCopy) {
  // Two logs of the same name in two folders: each decompressed copy would once have been
  // "access.~xx" in the program's folder.
  test::TTempDir other;
  WriteLongGzipLog(logs.Path("access.log.gz"), 40);
  WriteLongGzipLog(other.Path("access.log.gz"), 20);
  test::Result results[2];
  std::thread first([&] { results[0] = Cli("analyze '" + logs.Path("access.log.gz") + "'"); });
  std::thread second([&] { results[1] = Cli("analyze '" + other.Path("access.log.gz") + "'"); });
  first.join();
  second.join();
  EXPECT_NE(results[0].Output.find("Loaded 400000 requests"), std::string::npos) << results[0].Output.substr(0, 300);
  EXPECT_NE(results[1].Output.find("Loaded 200000 requests"), std::string::npos) << results[1].Output.substr(0, 300);
  EXPECT_TRUE(test::TemporaryFileNames(home.Dir()).empty());
}

}  // namespace
}  // namespace tarnbeck
