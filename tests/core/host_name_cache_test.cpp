#include "core/host_name_cache.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace tarnbeck {
namespace {

std::string Record(const char (&address)[5], const std::string& name, double date) {
  std::string bytes(address, 4);
  const int32_t length = static_cast<int32_t>(name.size());
  bytes.append(reinterpret_cast<const char*>(&length), 4).append(name);
  bytes.append(reinterpret_cast<const char*>(&date), 8);
  return bytes;
}

TEST(HostNameCache, ExpiryOrderAndTruncation) {
  test::TTempDir dir;
  const double today = 45000;
  const std::string file = Record("\x0a\x00\x00\x01", "ten.example", today - 29) +
                           Record("\x0b\x00\x00\x01", "old.example", today - 30) +
                           Record("\x0c\x00\x00\x01", "", today) +
                           Record("\xc8\x01\x01\x01", "two-hundred.example", today);
  THostNameCache cache;
  cache.Read(dir.Write("DNSData.hld", file + std::string("\x01\x02\x03\x04\x05", 5)), today);
  ASSERT_EQ(cache.Entries().size(), 2u);
  EXPECT_EQ(cache.Lookup("10.0.0.1"), "ten.example");
  EXPECT_EQ(cache.Lookup("200.1.1.1"), "two-hundred.example");
  EXPECT_EQ(cache.Lookup("11.0.0.1"), "11.0.0.1");
  EXPECT_EQ(cache.Lookup("host.example"), "host.example");
}

TEST(HostNameCache, OnlyDottedAddressesStartingWith1To9AreLookedUp) {
  EXPECT_TRUE(ParseDottedAddress("10.0.0.1"));
  EXPECT_FALSE(ParseDottedAddress("0.1.2.3"));
  EXPECT_FALSE(ParseDottedAddress("255.255.255.255"));
  EXPECT_FALSE(ParseDottedAddress("1.2.3.4.5"));
  EXPECT_FALSE(ParseDottedAddress("1host.example"));
  EXPECT_EQ(*ParseDottedAddress("1.2.3.4"), 0x04030201u);
}

TEST(HostNameCache, MissingFileMeansEmpty) {
  THostNameCache cache;
  cache.Read("/nonexistent/DNSData.hld", 45000);
  EXPECT_TRUE(cache.Empty());
  EXPECT_EQ(cache.Lookup("10.0.0.1"), "10.0.0.1");
}

}  // namespace
}  // namespace tarnbeck
