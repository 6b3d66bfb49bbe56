// Reverse look-ups against dnsmasq on 127.0.0.1.
#include "net/reverse_dns.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "base/error.h"
#include "net/dns_test_server.h"

namespace tarnbeck {
namespace {

// What a run of look-ups did, as its callbacks saw it.
struct TObservedRun {
  std::vector<int> Errors;  // -1: not completed
  std::vector<std::string> FirstNames;
  std::vector<int> Completions;  // per address
  size_t Outstanding = 0;
  size_t MaxOutstanding = 0;
  size_t StartedBeforeFirstCompletion = 0;
  size_t LastProgress = 0;
  bool Completed = false;

  explicit TObservedRun(size_t count) : Errors(count, -1), FirstNames(count), Completions(count) {}

  TReverseLookupCallbacks Callbacks() {
    TReverseLookupCallbacks callbacks;
    callbacks.Started = [this](size_t) {
      MaxOutstanding = std::max(MaxOutstanding, ++Outstanding);
      if (!Completed) ++StartedBeforeFirstCompletion;
    };
    callbacks.Completed = [this](size_t index, int error, const std::vector<std::string>& names) {
      --Outstanding;
      Completed = true;
      ++Completions[index];
      Errors[index] = error;
      if (!names.empty()) FirstNames[index] = names.front();
    };
    callbacks.Progress = [this](size_t done, size_t) { LastProgress = done; };
    return callbacks;
  }
};

// dnsmasq answering for 192.0.2.1 .. 192.0.2.100.
class HundredHosts : public ::testing::Test {
 protected:
  HundredHosts() {
    for (const auto& host : hosts) addresses.push_back(host.first);
  }
  const test::TPtrRecords hosts = test::NumberedHosts(100);
  test::TDnsTestServer server{hosts};
  std::vector<std::string> addresses;
  TObservedRun run{100};
};

TEST_F(HundredHosts, AllResolveWithAtMost64Outstanding) {
  const std::atomic<bool> cancel{false};
  ASSERT_TRUE(ReverseLookupAll(addresses, {server.Resolver()}, run.Callbacks(), cancel));
  EXPECT_EQ(run.StartedBeforeFirstCompletion, 64u);
  EXPECT_EQ(run.MaxOutstanding, 64u);
  EXPECT_EQ(run.Outstanding, 0u);
  EXPECT_EQ(run.LastProgress, 100u);
  for (size_t i = 0; i < hosts.size(); ++i) {
    EXPECT_EQ(run.Completions[i], 1) << hosts[i].first;
    EXPECT_EQ(run.Errors[i], 0) << hosts[i].first;
    EXPECT_EQ(run.FirstNames[i], hosts[i].second);
  }
}

TEST(ReverseDns, AddressWithoutRecordFailsAlone) {
  test::TDnsTestServer server(test::TPtrRecords{{"192.0.2.1", "one.test.example"}});
  TObservedRun run(3);
  const std::atomic<bool> cancel{false};
  ASSERT_TRUE(
      ReverseLookupAll({"198.51.100.7", "192.0.2.1", "not an address"}, {server.Resolver()}, run.Callbacks(), cancel));
  EXPECT_GT(run.Errors[0], 0);
  EXPECT_EQ(run.FirstNames[0], "");
  EXPECT_EQ(run.Errors[1], 0);
  EXPECT_EQ(run.FirstNames[1], "one.test.example");
  EXPECT_GT(run.Errors[2], 0);
}

TEST_F(HundredHosts, CancelStopsWithoutStartingTheRest) {
  std::atomic<bool> cancel{false};
  TReverseLookupCallbacks callbacks = run.Callbacks();
  const auto completed = callbacks.Completed;
  callbacks.Completed = [&](size_t index, int error, const std::vector<std::string>& names) {
    completed(index, error, names);
    cancel = true;
  };
  EXPECT_FALSE(ReverseLookupAll(addresses, {server.Resolver()}, callbacks, cancel));
  EXPECT_EQ(run.StartedBeforeFirstCompletion, 64u);
  EXPECT_LE(run.LastProgress, 64u) << "no look-up starts after the cancel";
}

TEST(ReverseDns, ResolverAddresses) {
  struct Case {
    const char* Text;
    const char* Host;
    int Port;
  };
  for (const Case& c : {Case{"127.0.0.1", "127.0.0.1", 53}, Case{"127.0.0.1:5353", "127.0.0.1", 5353},
                        Case{"::1", "::1", 53}, Case{"[::1]", "::1", 53}, Case{"[::1]:54", "::1", 54}}) {
    const TResolverAddress address = ParseResolverAddress(c.Text);
    EXPECT_EQ(address.Host, c.Host) << c.Text;
    EXPECT_EQ(address.Port, c.Port) << c.Text;
  }
  for (const char* bad : {"", "localhost", "127.0.0.1:", "127.0.0.1:0", "127.0.0.1:65536", "127.0.0.1:5x", "[::1",
                          "[::1]x", "[::1]:", "1.2.3.4:53:53"})
    EXPECT_THROW(ParseResolverAddress(bad), TarnbeckError) << bad;
}

}  // namespace
}  // namespace tarnbeck
