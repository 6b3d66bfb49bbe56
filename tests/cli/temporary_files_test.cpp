// The program folder holds no temporary file of a command once it ends: after success, after an
// error and after Ctrl-C.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <thread>

#include "cli/cli_runner.h"
#include "local_server.h"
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

// A child that writes log lines into a pipe until its reader is gone; readEnd receives the pipe's
// other end.
pid_t StartEndlessLog(int& readEnd) {
  std::string lines;
  for (int i = 0; i < 1000; ++i) lines += test::Combined("10.0.1." + std::to_string(i % 200), "10:00:00");
  int ends[2];
  if (pipe(ends) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    close(ends[0]);
    while (write(ends[1], lines.data(), lines.size()) > 0) {
    }
    _exit(0);
  }
  close(ends[1]);
  readEnd = ends[0];
  return pid;
}

// Whether done() comes to hold within 30 seconds while the process is still at work.
bool SeenWhileRunning(pid_t pid, const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!done()) {
    if (waitpid(pid, nullptr, WNOHANG) == pid || std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return true;
}

// The exit code of the process once it ends: -1 when a signal ended it, or when it is still at
// work after 30 seconds (it is killed then).
int ExitCodeOf(pid_t pid) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) != pid) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Starts the command, its standard input an endless log when endlessInput is set, sends the
// signal once atWork() holds and returns the exit code (-1 when the command was over before that).
int SignalWhileAtWork(const std::string& home, const std::vector<std::string>& args, int signal,
                      const std::function<bool()>& atWork, bool endlessInput = false) {
  std::fflush(nullptr);
  int input = -1;
  const pid_t feeder = endlessInput ? StartEndlessLog(input) : -1;
  const pid_t pid = fork();
  if (pid == 0) {
    setenv("TARNBECK_HOME", home.c_str(), 1);
    setenv("TZ", "UTC", 1);
    std::vector<char*> argv{const_cast<char*>(TARNBECK_CLI)};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    if (input >= 0) dup2(input, STDIN_FILENO);
    freopen("/dev/null", "w", stdout);
    freopen("/dev/null", "w", stderr);
    execv(TARNBECK_CLI, argv.data());
    _exit(127);
  }
  if (input >= 0) close(input);
  int exitCode = -1;
  if (SeenWhileRunning(pid, atWork)) {
    kill(pid, signal);
    exitCode = ExitCodeOf(pid);
  } else {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  if (feeder > 0) waitpid(feeder, nullptr, 0);  // its writes fail once the command is gone
  return exitCode;
}

// Ctrl-C once a temporary file shows in the program's folder.
int InterruptWhileAtWork(const std::string& home, const std::vector<std::string>& args) {
  return SignalWhileAtWork(home, args, SIGINT, [&home] { return !test::TemporaryFileNames(home).empty(); });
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

// SIGTERM (kill, a shutdown) and SIGHUP (a closed terminal) stop a command as Ctrl-C does: what it
// was copying or decompressing is removed and it ends with the code of an interrupt.
TEST_F(TemporaryFiles, TerminateAndHangUpStopACommandAsCtrlCDoes) {
  const std::string packed = logs.Path("long.log.gz");
  WriteLongGzipLog(packed, 300);
  const auto copying = [&] { return !test::TemporaryFileNames(home.Dir()).empty(); };
  const struct {
    std::vector<std::string> Args;
    int Signal;
    bool EndlessInput;
  } cases[] = {
      {{"analyze", packed}, SIGTERM, false},
      {{"analyze", packed}, SIGHUP, false},
      {{"analyze", "-"}, SIGTERM, true},
      {{"analyze", "/dev/stdin"}, SIGHUP, true},
  };
  for (const auto& c : cases) {
    const std::string name = c.Args[1] + " " + strsignal(c.Signal);
    EXPECT_EQ(SignalWhileAtWork(home.Dir(), c.Args, c.Signal, copying, c.EndlessInput), 130) << name;
    EXPECT_TRUE(test::TemporaryFileNames(home.Dir()).empty()) << name;
  }
}

// A download in progress is stopped too, and its partial file removed.
TEST_F(TemporaryFiles, SignalsStopADownload) {
  test::TTcpServer web([&](int fd) {
    test::ReadUntil(fd, "\r\n\r\n");
    test::SendAll(fd, "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n");
    const std::string chunk(64 * 1024, 'e');
    while (!web.Stopping() && send(fd, chunk.data(), chunk.size(), MSG_NOSIGNAL) > 0)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  });
  Ok("reports add Endless --domain 127.0.0.1 --web-file http://127.0.0.1:" + std::to_string(web.Port()) +
     "/endless.log --web-download '" + logs.Dir() + "'");
  const auto downloading = [&] {
    for (const auto& entry : std::filesystem::directory_iterator(logs.Dir()))
      if (entry.path().filename().string().find(".download") != std::string::npos) return true;
    return false;
  };
  for (const int signal : {SIGINT, SIGTERM}) {
    EXPECT_EQ(SignalWhileAtWork(home.Dir(), {"open", "Endless"}, signal, downloading), 130) << strsignal(signal);
    EXPECT_FALSE(downloading()) << strsignal(signal);
    EXPECT_FALSE(std::filesystem::exists(logs.Path("endless.log"))) << strsignal(signal);
  }
}

// A run killed outright (SIGKILL, a crash) cannot clean up: the next command does, and leaves the
// files of runs still at work alone.
TEST_F(TemporaryFiles, ACommandRemovesTheCopiesOfRunsThatEnded) {
  const pid_t ended = fork();
  if (ended == 0) _exit(0);
  waitpid(ended, nullptr, 0);
  const std::string log = logs.Write("a.log", test::Combined("10.0.0.1", "10:00:00"));
  Ok("reports add Small --domain example.com --log '" + log + "'");
  for (const std::string& command : {"analyze '" + log + "'", std::string("open Small")}) {
    const std::string left = home.Write("stdin." + std::to_string(ended) + "-0.~xx", "a killed run's copy");
    const std::string running = home.Write("access." + std::to_string(getpid()) + "-0.~xx", "a running one's");
    Ok(command);
    EXPECT_FALSE(std::filesystem::exists(left)) << command;
    EXPECT_TRUE(std::filesystem::exists(running)) << command;
  }
}

}  // namespace
}  // namespace tarnbeck
