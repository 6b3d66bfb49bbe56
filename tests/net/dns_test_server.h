// dnsmasq on 127.0.0.1 as the DNS server of a test: it answers reverse look-ups of the given
// addresses and says "no such name" to every other one. Nothing is forwarded anywhere.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "local_server.h"
#include "net/reverse_dns.h"
#include "test_support.h"

namespace tarnbeck::test {

// (dotted address, host name) pairs.
using TPtrRecords = std::vector<std::pair<std::string, std::string>>;

class TDnsTestServer {
 public:
  // Throws std::runtime_error, with dnsmasq's own words, when the server cannot be started: a test
  // that needs it fails instead of passing silently.
  explicit TDnsTestServer(const TPtrRecords& records);
  // When the test has failed, dnsmasq's log (with every query it saw) goes to stderr.
  ~TDnsTestServer();
  TDnsTestServer(const TDnsTestServer&) = delete;
  TDnsTestServer& operator=(const TDnsTestServer&) = delete;
  TResolverAddress Resolver() const { return {"127.0.0.1", port_}; }
  std::string ResolverText() const { return "127.0.0.1:" + std::to_string(port_); }

 private:
  bool Start(const TPtrRecords& records);
  std::string Log() const;

  TTempDir dir_;
  int port_ = 0;
  std::unique_ptr<TChildProcess> process_;
};

// 192.0.2.1 .. 192.0.2.count named host1.test.example .. hostN.test.example.
TPtrRecords NumberedHosts(int count);

}  // namespace tarnbeck::test
