/*
 * Checks that TPathCounter stores each distinct sequence of page numbers once, in order of first
 * arrival, and counts how often Add received it.
 */
#include "core/reports/path_counter.h"

#include <gtest/gtest.h>

#include <vector>

namespace tarnbeck {
namespace {

// Order and length both matter: {1, 2}, {2, 1} and the prefix {1} are separate paths. {1, 2} is
// added three times.
TEST(PathCounter, CountsEqualSequencesInOrderOfFirstOccurrence) {
  TPathCounter paths;
  const std::vector<std::vector<int32_t>> added = {{1, 2}, {1, 2, 3}, {2, 1}, {1, 2}, {1}, {1, 2, 3}, {1, 2}};
  for (const std::vector<int32_t>& path : added) paths.Add(path);
  ASSERT_EQ(paths.Size(), 4u);
  const std::vector<std::pair<std::vector<int32_t>, int32_t>> expected = {
      {{1, 2}, 3}, {{1, 2, 3}, 2}, {{2, 1}, 1}, {{1}, 1}};
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(std::vector<int32_t>(paths.Path(i).begin(), paths.Path(i).end()), expected[i].first) << i;
    EXPECT_EQ(paths.Count(i), expected[i].second) << i;
  }
}

TEST(PathCounter, KeepsEveryPathWhileTheIndexGrows) {
  TPathCounter paths;
  // The second round must find all 1000 paths again and add none, so each count ends at 2.
  for (int round = 0; round < 2; ++round)
    for (int32_t page = -500; page < 500; ++page) paths.Add(std::vector<int32_t>{page, page % 7});
  ASSERT_EQ(paths.Size(), 1000u);
  for (size_t i = 0; i < paths.Size(); ++i) {
    // Position follows insertion order: path 0 is page -500, whose second element is -500 % 7 =
    // -3.
    const int32_t page = static_cast<int32_t>(i) - 500;
    EXPECT_EQ(paths.Path(i)[0], page);
    EXPECT_EQ(paths.Path(i)[1], page % 7);
    EXPECT_EQ(paths.Count(i), 2);
  }
}

}  // namespace
}  // namespace tarnbeck
