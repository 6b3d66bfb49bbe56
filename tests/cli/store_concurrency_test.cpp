// Several copies of tarnbeck-cli changing one program folder at once: counted afterwards, no change
// is lost.
#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <string>
#include <vector>

#include "cli/cli_runner.h"
#include "store/settings.h"
#include "test_support.h"

namespace tarnbeck {
namespace {

using StoreConcurrency = test::CliFixture;

// Runs the writers at once, each on a thread of its own, and waits for all of them.
void AtOnce(int writers, const std::function<void(int writer)>& write) {
  std::vector<std::future<void>> running;
  for (int writer = 0; writer < writers; ++writer) running.push_back(std::async(std::launch::async, write, writer));
  for (std::future<void>& writer : running) writer.get();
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

}  // namespace
}  // namespace tarnbeck
