/*
 * Checks that SharedResult runs a compute function when its name has no result for the given
 * source text, and otherwise hands back the kept one. The tests pass one analyzer throughout, so
 * name and source text decide whether work is repeated. The two threaded tests hold a compute open
 * with promises while another caller asks, which tells waiting on the same name apart from running
 * beside a different one.
 */
#include "core/reports/shared_results.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "test_support.h"

namespace tarnbeck {
namespace {

class SharedResults : public ::testing::Test {
 protected:
  test::TTempDir dir;
  const TLogAnalyzer analyzer{dir.Dir()};
};

TEST_F(SharedResults, KeptWhileTheSourceStaysAndHandedOutResultsOutliveTheirReplacement) {
  int computes = 0;
  const auto ask = [&](const std::string& dependsOn, int value) {
    return SharedResult<int>(analyzer, "walk", dependsOn, [&] {
      ++computes;
      return value;
    });
  };
  // Held across the later calls, so reading it after "v2" has replaced "v1" shows that the old int
  // is still alive and still 1.
  const std::shared_ptr<const int> first = ask("v1", 1);
  EXPECT_EQ(*ask("v1", 2), 1) << "the same source reuses the result";
  EXPECT_EQ(computes, 1);
  EXPECT_EQ(*ask("v2", 3), 3) << "another source works it out again";
  EXPECT_EQ(computes, 2);
  EXPECT_EQ(*first, 1);

  // The exception reaches the caller, and the next request for the same "v3" has to compute again.
  EXPECT_THROW(SharedResult<int>(analyzer, "walk", "v3", []() -> int { throw std::runtime_error("failed"); }),
               std::runtime_error);
  EXPECT_EQ(*ask("v3", 4), 4) << "a failed compute keeps nothing";
}

TEST_F(SharedResults, OneNameIsWorkedOutOnceForThreadsAskingAtOnce) {
  std::atomic<int> computes = 0;
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  const auto ask = [&] {
    return *SharedResult<int>(analyzer, "walk", "v1", [&] {
      ++computes;
      // Keeps the compute unfinished while the second thread asks. Without it the first could end
      // early, and the test would show plain reuse instead of waiting.
      released.wait();
      return 7;
    });
  };
  std::future<int> a = std::async(std::launch::async, ask);
  std::future<int> b = std::async(std::launch::async, ask);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));  // both are asking by now
  release.set_value();
  EXPECT_EQ(a.get(), 7);
  EXPECT_EQ(b.get(), 7);
  EXPECT_EQ(computes, 1);
}

TEST_F(SharedResults, DifferentNamesAreWorkedOutSideBySide) {
  std::promise<void> firstBegun;
  std::promise<void> secondDone;
  // The wait inside has a time limit, so a shared lock makes this future return false instead of
  // hanging the test.
  std::future<bool> first = std::async(std::launch::async, [&] {
    bool overlapped = false;
    SharedResult<int>(analyzer, "referral walk", "", [&] {
      firstBegun.set_value();
      // With one lock for every result the second could not begin before this gives up.
      overlapped = secondDone.get_future().wait_for(std::chrono::seconds(10)) == std::future_status::ready;
      return 1;
    });
    return overlapped;
  });
  // The second result must not start before the first compute is running. Otherwise secondDone
  // could already be set when the first looks, and the test would pass without any overlap.
  firstBegun.get_future().wait();
  EXPECT_EQ(*SharedResult<int>(analyzer, "search walk", "", [] { return 2; }), 2);
  secondDone.set_value();
  EXPECT_TRUE(first.get());
}

}  // namespace
}  // namespace tarnbeck
