/*
 * Checks that counted pairs of key and referrer come back grouped by key, in the order first seen
 * and with exact totals. Each test feeds its pairs through Count, calls Finish and only then reads
 * Keys and Referrers. A short hand-worked list covers the order, a long one the totals.
 */
#include "core/reports/referrer_groups.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace tarnbeck {
namespace {

// Copies the list into a vector so that it can be compared with a literal one.
std::vector<TReferrerCount> ReferrersOf(const TReferrerGroups& groups, int32_t key) {
  const auto referrers = groups.Referrers(key);
  return {referrers.begin(), referrers.end()};
}

TEST(ReferrerGroups, KeysAndReferrersComeInTheOrderFirstSeenWithTheirCounts) {
  TReferrerGroups groups;
  for (const auto& [key, referrer] :
       std::vector<std::pair<int32_t, int32_t>>{{7, 3}, {2, 3}, {7, -5}, {7, 3}, {2, 9}, {7, -5}, {7, 3}, {2, 3}})
    groups.Count(key, referrer);
  groups.Finish();
  EXPECT_EQ(groups.Keys(), (std::vector<int32_t>{7, 2}));
  EXPECT_EQ(ReferrersOf(groups, 7), (std::vector<TReferrerCount>{{3, 3}, {-5, 2}}));
  EXPECT_EQ(ReferrersOf(groups, 2), (std::vector<TReferrerCount>{{3, 2}, {9, 1}}));
  EXPECT_TRUE(groups.Referrers(4).empty());  // a key never counted
}

// Enough pairs for the table to grow several times: every count must survive the moves.
TEST(ReferrerGroups, CountsSurviveTheTableGrowing) {
  TReferrerGroups groups;
  constexpr int32_t kKeys = 30;
  constexpr int32_t kReferrers = 2000;
  for (int round = 1; round <= 3; ++round)
    for (int32_t referrer = 0; referrer < kReferrers; ++referrer)
      for (int32_t key = 0; key < kKeys; key += round) groups.Count(key, referrer - kReferrers / 2);
  groups.Finish();
  ASSERT_EQ(groups.Keys().size(), static_cast<size_t>(kKeys));
  for (int32_t key = 0; key < kKeys; ++key) {
    const auto referrers = groups.Referrers(key);
    ASSERT_EQ(referrers.size(), static_cast<size_t>(kReferrers)) << key;
    // Round 1 counts each key, round 2 the even ones and round 3 the multiples of 3, so a referrer
    // has 3 under key 6, 2 under key 4 and 1 under key 5.
    const int32_t expected = 1 + (key % 2 == 0) + (key % 3 == 0);
    for (int32_t i = 0; i < kReferrers; ++i) {
      ASSERT_EQ(referrers[static_cast<size_t>(i)].first, i - kReferrers / 2);
      ASSERT_EQ(referrers[static_cast<size_t>(i)].second, expected) << key;
    }
  }
}

}  // namespace
}  // namespace tarnbeck
