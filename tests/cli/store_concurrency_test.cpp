// Several copies of tarnbeck-cli changing one program folder at once, and copies killed while they
// write: counted afterwards, no change is lost and nothing is left behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/program_store.h"
#include "cli/cli_runner.h"
#include "store/settings.h"
#include "test_support.h"

extern char** environ;

namespace tarnbeck {
namespace {

using StoreConcurrency = test::CliFixture;

// Runs the writers at once, each on a thread of its own, and waits for all of them.
void AtOnce(int writers, const std::function<void(int writer)>& write) {
  std::vector<std::future<void>> running;
  for (int writer = 0; writer < writers; ++writer) running.push_back(std::async(std::launch::async, write, writer));
  for (std::future<void>& writer : running) writer.get();
}

// Starts tarnbeck-cli on the program folder with standard input read from a file and its output
// dropped; returns its process id.
pid_t StartCli(const std::string& home, const std::vector<std::string>& args, const std::string& inputPath) {
  std::vector<std::string> texts = {"TARNBECK_HOME=" + home, "TZ=UTC"};
  for (char** entry = environ; *entry != nullptr; ++entry)
    if (!std::string_view(*entry).starts_with("TARNBECK_HOME=")) texts.emplace_back(*entry);
  std::vector<char*> env;
  for (std::string& text : texts) env.push_back(text.data());
  env.push_back(nullptr);
  std::vector<std::string> words = {TARNBECK_CLI};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, inputPath.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = 0;
  const int error = posix_spawn(&pid, TARNBECK_CLI, &actions, nullptr, argv.data(), env.data());
  posix_spawn_file_actions_destroy(&actions);
  EXPECT_EQ(error, 0);
  return pid;
}

void Reap(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
}

TEST_F(StoreConcurrency, TrackAddsAtOnceKeepEverySite) {
  Ok("reports add Site --domain site.example");
  constexpr int kWriters = 8;
  constexpr int kEach = 5;
  AtOnce(kWriters, [this](int writer) {
    for (int i = 0; i < kEach; ++i)
      Ok("track add Site site-" + std::to_string(writer) + "-" + std::to_string(i) + ".example");
  });
  const std::string list = Ok("track list Site");
  EXPECT_EQ(std::count(list.begin(), list.end(), '\n'), kWriters * kEach) << list;
}

// Each copy sets a different key of the settings file; every round, all of them stay.
TEST_F(StoreConcurrency, OptionsSetAtOnceAreAllKept) {
  for (int round = 1; round <= 4; ++round) {
    const std::vector<std::pair<std::string, int>> settings = {{"StopBuildTree", 1000 + round},
                                                               {"LastDaysToShow", 100 + round},
                                                               {"ExcludeSearshFromRef", round % 2},
                                                               {"NotIncludeSingleTracking", (round + 1) % 2},
                                                               {"TimeZone", round}};
    AtOnce(static_cast<int>(settings.size()), [&](int writer) {
      Ok("options " + settings[writer].first + " " + std::to_string(settings[writer].second));
    });
    const TOptionSettings stored = ReadOptionSettings(home.Dir());
    EXPECT_EQ(stored.StopBuildTree, settings[0].second) << "round " << round;
    EXPECT_EQ(stored.LastDaysToShow, settings[1].second) << "round " << round;
    EXPECT_EQ(stored.ExcludeSearshFromRef, settings[2].second == 1) << "round " << round;
    EXPECT_EQ(stored.NotIncludeSingleTracking, settings[3].second == 1) << "round " << round;
    EXPECT_EQ(TimeZoneSetting(stored), settings[4].second) << "round " << round;
  }
}

// Adds killed at moments spread over a whole add: every report that survives has its password, and
// the next copy that opens the store for writing removes what the killed ones left.
TEST_F(StoreConcurrency, AddsKilledMidWayLeaveNoReportWithoutItsPassword) {
  Ok("reports add Site --domain site.example");
  const auto add = [&](int i) {
    const std::string password = logs.Write("password-" + std::to_string(i), "pw-" + std::to_string(i) + "\n");
    return StartCli(home.Dir(),
                    {"reports", "add", "R" + std::to_string(i), "--domain", "d.example", "--ftp-password-stdin"},
                    password);
  };
  // The length of a whole add on this machine sets the moments of the kills.
  const auto start = std::chrono::steady_clock::now();
  Reap(add(0));
  const auto whole = std::chrono::steady_clock::now() - start;
  constexpr int kKills = 24;
  for (int i = 1; i <= kKills; ++i) {
    const pid_t pid = add(i);
    std::this_thread::sleep_for(whole * (0.3 + 0.8 * i / kKills));
    kill(pid, SIGKILL);
    Reap(pid);
  }

  {
    TFileCredentialStore credentials(home.Path(kCredentialFileName), TStoreAccess::ReadOnly);
    TDM1 store(home.Dir(), credentials);
    store.Open(TStoreAccess::ReadOnly);
    const std::vector<TReportDefinition> reports = store.ListReports();
    EXPECT_GE(reports.size(), 2u);
    for (const TReportDefinition& report : reports) {
      if (report.Name == "Site") continue;
      EXPECT_EQ(report.FTPPassword, "pw-" + report.Name.substr(1)) << report.Name;
    }
  }
  Ok("reports add After --domain d.example");
  for (const auto& entry : std::filesystem::directory_iterator(home.Dir())) {
    const std::string name = entry.path().filename().string();
    EXPECT_EQ(name.find("-mj"), std::string::npos) << name;
    if (name != "credentials") {
      EXPECT_EQ(test::ReadFile(entry.path()).find("pw-"), std::string::npos) << name;
    }
  }
}

}  // namespace
}  // namespace tarnbeck
