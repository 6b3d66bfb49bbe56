#include "core/request_store.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace tarnbeck {
namespace {

bool IsClear(const TLogRequest& request) {
  const TLogRequest clear{};
  return std::memcmp(&request, &clear, sizeof request) == 0;
}

// Records survive growing (which remaps the store); a slot that comes back after shrinking is clear
// again, like a slot never used.
TEST(RequestStore, GrowingKeepsRecordsAndNewSlotsAreClear) {
  TLogRequestArray store;
  store.Resize(1000);
  for (size_t i = 0; i < store.size(); ++i) {
    ASSERT_TRUE(IsClear(store[i])) << i;
    store[i].Bytes = static_cast<int32_t>(i + 1);
    store[i].Visit = -1;
  }
  store.Resize(10);
  store.Resize(300000);  // several times the first mapping
  ASSERT_EQ(store.size(), 300000u);
  for (size_t i = 0; i < 10; ++i) EXPECT_EQ(store[i].Bytes, static_cast<int32_t>(i + 1));
  for (size_t i = 10; i < store.size(); ++i) ASSERT_TRUE(IsClear(store[i])) << i;
  store[299999].Host = 7;
  store.Resize(0);
  EXPECT_TRUE(store.empty());
  EXPECT_EQ(store.data(), nullptr);
  store.Resize(5);
  for (const TLogRequest& request : store) EXPECT_TRUE(IsClear(request));
}

}  // namespace
}  // namespace tarnbeck
