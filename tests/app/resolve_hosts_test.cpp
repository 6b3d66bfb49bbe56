// The mass look-up of a loaded report's addresses into the host-name cache, and the single look-up.
#include "app/resolve_hosts.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>

#include "base/error.h"
#include "net/dns_test_server.h"
#include "store/atomic_file.h"
#include "test_support.h"

namespace tarnbeck {
namespace {

using test::Combined;
using test::HostNameRecord;

// Gives each test its own folder, a local DNS server with 100 reverse records and a log of 104
// requests. The folder holds both the log and the cache file "DNSData.hld".
class ResolveHosts : public ::testing::Test {
 protected:
  ResolveHosts() : hosts(test::NumberedHosts(100)) {
    for (const auto& host : hosts) log += Combined(host.first, "10:00:00");
    log += Combined("192.0.2.1", "10:05:00") + Combined("198.51.100.7", "10:00:00") + Combined("0.1.2.3", "10:00:00") +
           Combined("www.named.example", "10:00:00");
    options.Resolver = server.Resolver();
  }
  // Loads the log from the test's folder. Loading also takes names from "DNSData.hld", so a test
  // that wants a filled cache writes that file first.
  std::unique_ptr<TLogAnalyzer> Load() {
    auto analyzer = std::make_unique<TLogAnalyzer>(dir.Dir());
    analyzer->LoadFile(dir.Write("access.log", log), kFormatNcsa);
    analyzer->FinishLoad();
    return analyzer;
  }
  // One text per request, not per distinct host, so counting a name tells how many requests it
  // reached.
  std::vector<std::string> HostTexts(const TLogAnalyzer& analyzer) {
    std::vector<std::string> texts;
    for (int32_t i = 0; i < analyzer.RequestCount; ++i)
      texts.emplace_back(analyzer.HostPool.Get(analyzer.Requests[static_cast<size_t>(i)].Host));
    return texts;
  }
  size_t Count(const std::vector<std::string>& texts, const std::string& text) {
    return static_cast<size_t>(std::count(texts.begin(), texts.end(), text));
  }

  test::TTempDir dir;
  // Declared before the server, whose initializer uses these records.
  test::TPtrRecords hosts;
  test::TDnsTestServer server{hosts};
  std::string log;
  TReverseLookupOptions options;
  // The cancel flag for runs that are to go through to the end.
  const std::atomic<bool> never{false};
};

TEST_F(ResolveHosts, DistinctAddressesSortedWithTheirPoolIndex) {
  const auto analyzer = Load();
  const std::vector<THostAddress> found = CollectHostAddresses(*analyzer);
  ASSERT_EQ(found.size(), 101u) << "0.1.2.3 and host names are no addresses to look up";
  EXPECT_TRUE(std::is_sorted(found.begin(), found.end(),
                             [](const THostAddress& a, const THostAddress& b) { return a.Address < b.Address; }));
  EXPECT_EQ(found.front().Address, "192.0.2.1");
  EXPECT_EQ(found.back().Address, "198.51.100.7");
  // The index must lead back to the same text in the pool, since it ties a found name to the
  // requests of that host.
  for (const THostAddress& host : found) EXPECT_EQ(analyzer->HostPool.Get(host.HostIndex), host.Address);
}

TEST_F(ResolveHosts, NamesReachEveryRequestAndTheCacheFile) {
  // Taken once, so the records written here and the file text expected below carry the same date.
  const double today = Today();
  // Kept (29 days old), dropped (30 days old), kept.
  dir.Write("DNSData.hld", HostNameRecord("10.0.0.1", "ten.example", today - 29) +
                               HostNameRecord("11.0.0.1", "expired.example", today - 30) +
                               HostNameRecord("200.1.1.1", "two-hundred.example", today));
  const auto analyzer = Load();
  std::vector<size_t> progress;
  std::vector<std::string> status;
  TResolveHostsCallbacks callbacks;
  callbacks.Progress = [&](size_t done, size_t total) {
    EXPECT_EQ(total, 101u);
    progress.push_back(done);
  };
  callbacks.Status = [&](const std::string& name) { status.push_back(name); };

  const TResolveHostsResult result = ResolveAllHosts(*analyzer, options, callbacks, never);
  EXPECT_FALSE(result.Cancelled);
  EXPECT_EQ(result.Addresses, 101u);
  EXPECT_EQ(result.Resolved, 100u);
  EXPECT_EQ(progress.front(), 0u);
  EXPECT_EQ(progress.back(), 101u);
  // Status is called for found names, not for the address that failed.
  EXPECT_EQ(status.size(), 100u);

  const std::vector<std::string> texts = HostTexts(*analyzer);
  EXPECT_EQ(Count(texts, "host1.test.example"), 2u) << "both requests of 192.0.2.1";
  EXPECT_EQ(Count(texts, "host100.test.example"), 1u);
  EXPECT_EQ(Count(texts, "198.51.100.7"), 1u) << "no record: unchanged";
  EXPECT_EQ(Count(texts, "0.1.2.3"), 1u);

  // The file: the surviving old entries and the new ones dated today, in the unsigned order of the
  // addresses read little-endian (the last octet weighs most).
  std::string expected =
      HostNameRecord("10.0.0.1", "ten.example", today - 29) + HostNameRecord("200.1.1.1", "two-hundred.example", today);
  for (const auto& [address, name] : hosts) expected += HostNameRecord(address, name, today);
  EXPECT_EQ(*ReadWholeFile(dir.Path("DNSData.hld")), expected);

  // The next load names the addresses from the file.
  const std::vector<std::string> reloaded = HostTexts(*Load());
  EXPECT_EQ(Count(reloaded, "host1.test.example"), 2u);
  EXPECT_EQ(Count(reloaded, "198.51.100.7"), 1u);
}

TEST_F(ResolveHosts, CancelChangesNothing) {
  const std::string cache = HostNameRecord("10.0.0.1", "ten.example", Today());
  dir.Write("DNSData.hld", cache);
  const auto analyzer = Load();
  const std::vector<std::string> before = HostTexts(*analyzer);
  std::atomic<bool> cancel{false};
  TResolveHostsCallbacks callbacks;
  // Cancels on the first name, so at least one answer has arrived by then. Neither the requests
  // nor the cache file may show it, which means results can be applied only once the whole run is
  // through.
  callbacks.Status = [&](const std::string&) { cancel = true; };
  EXPECT_TRUE(ResolveAllHosts(*analyzer, options, callbacks, cancel).Cancelled);
  EXPECT_EQ(HostTexts(*analyzer), before);
  EXPECT_EQ(*ReadWholeFile(dir.Path("DNSData.hld")), cache);
}

TEST_F(ResolveHosts, ReportWithoutAddressesKeepsTheCacheFile) {
  const std::string cache = HostNameRecord("10.0.0.1", "ten.example", Today());
  dir.Write("DNSData.hld", cache);
  TLogAnalyzer empty(dir.Dir());  // nothing loaded: its in-memory cache was never read
  // The cache file is written even when there is nothing to look up. Saving this analyzer's empty
  // cache as it stands would wipe the record, so the entries in the file have to survive the run.
  // The empty braces show that both callbacks may be left unset.
  EXPECT_EQ(ResolveAllHosts(empty, options, {}, never).Addresses, 0u);
  EXPECT_EQ(*ReadWholeFile(dir.Path("DNSData.hld")), cache);
}

TEST_F(ResolveHosts, CacheWriteErrorNamesTheFile) {
  // A folder in the file's place makes the write fail for root as well, which taking away
  // permissions would not.
  ASSERT_EQ(mkdir(dir.Path("DNSData.hld").c_str(), 0755), 0);  // a folder where the file belongs
  TLogAnalyzer empty(dir.Dir());
  try {
    // No address is loaded, so the error can come from the cache file alone and not from a
    // look-up.
    ResolveAllHosts(empty, options, {}, never);
    ADD_FAILURE() << "no error";
  } catch (const TarnbeckError& error) {
    EXPECT_NE(std::string(error.what()).find("Cannot write the file \"" + dir.Path("DNSData.hld") + "\""),
              std::string::npos)
        << error.what();
  }
}

TEST_F(ResolveHosts, SingleLookup) {
  const auto analyzer = Load();
  const std::optional<std::string> name = LookUpHostName("192.0.2.1", options, never);
  // Stops the test here if there is no name, because the next step dereferences it.
  ASSERT_EQ(name, "host1.test.example");
  // From the raw log view: the request's host takes the name, for every request of that host.
  analyzer->SetHostName(0, *name);
  EXPECT_EQ(Count(HostTexts(*analyzer), "host1.test.example"), 2u);
  // Request indexes run from 0 to RequestCount - 1, so the count itself is the first one refused.
  EXPECT_THROW(analyzer->SetHostName(static_cast<size_t>(analyzer->RequestCount), "x"), std::out_of_range);

  // Text that is no address to look up yields no name and no error; an address that was asked for
  // and not found throws, as below.
  EXPECT_EQ(LookUpHostName("www.named.example", options, never), std::nullopt);
  EXPECT_EQ(LookUpHostName("0.1.2.3", options, never), std::nullopt);
  try {
    LookUpHostName("198.51.100.7", options, never);
    ADD_FAILURE() << "no error";
  } catch (const TarnbeckError& error) {
    EXPECT_STREQ(error.what(), "IP Address not found, Error #4");  // c-ares: no such name
  }
}

}  // namespace
}  // namespace tarnbeck
