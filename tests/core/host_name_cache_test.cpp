/*
 * Checks a cache of host names for dotted addresses, kept in a file of dated records. Merge adds
 * entries, FileBytes gives the file's content, Read takes it in again with the current day to
 * judge each record's age, and Lookup answers with the name or, when there is none, with the text
 * it was given. Days are passed in as plain numbers, so nothing here depends on the clock.
 */
#include "core/host_name_cache.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace tarnbeck {
namespace {

TEST(HostNameCache, ExpiryOrderAndTruncation) {
  test::TTempDir dir;
  const double today = 45000;
  // A record 29 days old is kept and one 30 days old is dropped. The one with an empty name is
  // dropped too, so two of the four remain.
  const std::string file = test::HostNameRecord("10.0.0.1", "ten.example", today - 29) +
                           test::HostNameRecord("11.0.0.1", "old.example", today - 30) +
                           test::HostNameRecord("12.0.0.1", "", today) +
                           test::HostNameRecord("200.1.1.1", "two-hundred.example", today);
  THostNameCache cache;
  // The five stray bytes after the last record must not cost the whole records before them.
  cache.Read(dir.Write("DNSData.hld", file + std::string("\x01\x02\x03\x04\x05", 5)), today);
  ASSERT_EQ(cache.Entries().size(), 2u);
  EXPECT_EQ(cache.Lookup("10.0.0.1"), "ten.example");
  EXPECT_EQ(cache.Lookup("200.1.1.1"), "two-hundred.example");
  EXPECT_EQ(cache.Lookup("11.0.0.1"), "11.0.0.1");
  EXPECT_EQ(cache.Lookup("host.example"), "host.example");
}

TEST(HostNameCache, MergedEntriesAreWrittenInUnsignedOrderAndReadBack) {
  test::TTempDir dir;
  const double today = 45000;
  auto address = [](const char* text) { return *ParseDottedAddress(text); };
  THostNameCache cache;
  cache.Merge({{address("1.2.3.200"), "high.example", today}, {address("10.0.0.1"), "ten.example", today - 1}});
  cache.Merge({{address("10.0.0.1"), "renamed.example", today},
               {address("200.1.1.1"), "two-hundred.example", today},
               {address("11.0.0.1"), "eleven.example", today}});
  // The address is read little-endian, so the last octet weighs most; 200 there is above 127.
  const std::string bytes = cache.FileBytes();
  EXPECT_EQ(bytes, test::HostNameRecord("10.0.0.1", "renamed.example", today) +
                       test::HostNameRecord("11.0.0.1", "eleven.example", today) +
                       test::HostNameRecord("200.1.1.1", "two-hundred.example", today) +
                       test::HostNameRecord("1.2.3.200", "high.example", today));
  THostNameCache reread;
  reread.Read(dir.Write("DNSData.hld", bytes), today);
  EXPECT_EQ(reread.FileBytes(), bytes);
  EXPECT_EQ(reread.Lookup("10.0.0.1"), "renamed.example");
  EXPECT_EQ(reread.Lookup("1.2.3.200"), "high.example");
}

TEST(HostNameCache, OnlyDottedAddressesStartingWith1To9AreLookedUp) {
  EXPECT_TRUE(ParseDottedAddress("10.0.0.1"));
  EXPECT_FALSE(ParseDottedAddress("0.1.2.3"));
  // Refused although it has four octets and starts with 2.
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
