#include "net/dns_test_server.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tarnbeck::test {
namespace {

// dnsmasq lives in /usr/sbin, which a normal user's PATH may lack.
std::string DnsmasqPath() {
  for (const char* path : {"/usr/sbin/dnsmasq", "/usr/bin/dnsmasq"})
    if (access(path, X_OK) == 0) return path;
  throw std::runtime_error("dnsmasq is not installed (Debian package dnsmasq-base); the DNS tests need it");
}

// a.b.c.d as the reverse name d.c.b.a.in-addr.arpa.
std::string ReverseName(const std::string& address) {
  std::vector<std::string> octets;
  std::istringstream in(address);
  for (std::string octet; std::getline(in, octet, '.');) octets.insert(octets.begin(), octet);
  std::string name;
  for (const std::string& octet : octets) name += octet + '.';
  return name + "in-addr.arpa";
}

}  // namespace

TDnsTestServer::TDnsTestServer(const TPtrRecords& records) {
  // A port that was free for UDP may be taken for TCP, or taken again before dnsmasq binds it:
  // dnsmasq then ends at once, and another port is tried.
  for (int attempt = 1; !Start(records); ++attempt)
    if (attempt == 5) throw std::runtime_error("dnsmasq could not listen on a free port: " + Log());
}

bool TDnsTestServer::Start(const TPtrRecords& records) {
  port_ = FreeLocalPort(true);
  // No configuration file, no pid file, no upstream servers: it runs the same as root or as a user.
  std::vector<std::string> argv{DnsmasqPath(),
                                "--no-daemon",
                                "--conf-file=/dev/null",
                                "--pid-file=",
                                "--port=" + std::to_string(port_),
                                "--listen-address=127.0.0.1",
                                "--bind-interfaces",
                                "--no-resolv",
                                "--no-hosts",
                                "--local=/in-addr.arpa/",
                                "--log-queries"};
  for (const auto& [address, name] : records) argv.push_back("--ptr-record=" + ReverseName(address) + "," + name);
  process_ = std::make_unique<TChildProcess>(argv, dir_.Path("dnsmasq.log"));
  // dnsmasq answers on TCP as well as UDP: a TCP connection shows it is ready.
  for (int waitedMs = 0; waitedMs < 10000; waitedMs += 100) {
    if (!process_->Running()) return false;
    if (WaitForTcpPort(port_, 100)) return process_->Running();
  }
  throw std::runtime_error("dnsmasq did not answer on port " + std::to_string(port_) + ": " + Log());
}

TDnsTestServer::~TDnsTestServer() {
  if (::testing::Test::HasFailure()) std::fprintf(stderr, "dnsmasq on port %d:\n%s\n", port_, Log().c_str());
}

std::string TDnsTestServer::Log() const {
  std::ifstream in(dir_.Path("dnsmasq.log"));
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TPtrRecords NumberedHosts(int count) {
  TPtrRecords hosts;
  for (int i = 1; i <= count; ++i)
    hosts.emplace_back("192.0.2." + std::to_string(i), "host" + std::to_string(i) + ".test.example");
  return hosts;
}

}  // namespace tarnbeck::test
