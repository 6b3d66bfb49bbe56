// dns-lookup and whois through tarnbeck-cli, against servers of the test on 127.0.0.1.
#include <gtest/gtest.h>

#include "cli/cli_runner.h"
#include "net/dns_test_server.h"
#include "net/whois_test_server.h"
#include "test_support.h"

namespace tarnbeck {
namespace {

using test::Combined;

class LookupCommands : public test::CliFixture {};

TEST_F(LookupCommands, DnsLookupNamesTheAddressesOnce) {
  test::TDnsTestServer server(test::TPtrRecords{{"192.0.2.1", "one.test.example"}, {"192.0.2.2", "two.test.example"}});
  const std::string log =
      logs.Write("a.log", Combined("192.0.2.1", "10:00:00") + Combined("192.0.2.2", "10:01:00") +
                              Combined("198.51.100.7", "10:02:00") + Combined("www.named.example", "10:03:00"));
  Ok("reports add Site --domain site.example --log '" + log + "'");
  const std::string first = Ok("dns-lookup Site --resolver " + server.ResolverText());
  EXPECT_NE(first.find("DNS Lookup of 3 addresses\n"), std::string::npos) << first;
  EXPECT_NE(first.find("Resolved 2 of 3 addresses.\n"), std::string::npos) << first;
  // The cache names the two addresses while the log loads: only the one without a record is left.
  EXPECT_NE(Ok("dns-lookup Site --resolver " + server.ResolverText()).find("Resolved 0 of 1 addresses.\n"),
            std::string::npos);
  // The log itself holds no "test.example", so finding it here shows that open takes the names
  // from the cache the lookups filled.
  const std::string domains = Ok("open Site --report actVisitDomains --format csv");
  EXPECT_NE(domains.find("test.example"), std::string::npos) << domains;
}

TEST_F(LookupCommands, DnsLookupErrors) {
  Ok("reports add Site --domain site.example");
  // Exit code 2 goes with a command line of the wrong form, 1 with a well-formed one whose
  // resolver or report is refused.
  ExpectErrors({{"dns-lookup", 2, "dns-lookup needs a report name"},
                {"dns-lookup Site --resolver", 2, "--resolver needs a value"},
                {"dns-lookup Site --resolver localhost", 1, "is not a numeric IP address"},
                {"dns-lookup Site Other", 2, "unexpected argument Other"},
                {"dns-lookup Missing", 1, "Can not find report"}});
}

TEST_F(LookupCommands, WhoIsAsksTheServerOfTheTopDomain) {
  // The line for xx has no server field. That sets its error apart from the one for org, which has
  // no line at all.
  home.Write("TopDomain.txt", "\"Commercial\",com,127.0.0.1\r\n\"Nowhere\",xx\r\n");
  test::TWhoIsTestServer server("Domain Name: EXAMPLE.COM\r\n\r\n  Registrar: Test  \r\n");
  const std::string port = std::to_string(server.Port());
  // The query drops the scheme, the www and the path. In the answer the blank line goes, and so do
  // the spaces around "Registrar: Test".
  EXPECT_EQ(Ok("whois http://www.example.com/page --port " + port),
            "Asking 127.0.0.1 about example.com\nDomain Name: EXAMPLE.COM\nRegistrar: Test\n");
  EXPECT_EQ(server.Received(), std::vector<std::string>{"example.com\r\n"});
  ExpectErrors({{"whois", 2, "whois needs an address"},
                {"whois example.com --port 0", 2, "--port takes a whole number from 1 to 65535"},
                {"whois ''", 1, "Domain is missing"},
                {"whois www.example.org", 1, "Can not find top domain \"org\""},
                {"whois host.xx", 1, "There is no server for top domain \"xx\""}});
  // The one query counted is that of the successful command above.
  EXPECT_EQ(server.Received().size(), 1u) << "failed commands query nothing";
}

TEST_F(LookupCommands, AWhoIsAnswerCannotCommandTheTerminal) {
  home.Write("TopDomain.txt", "\"Commercial\",com,127.0.0.1\r\n");
  // The literal is split after \x07 and \x9b because a hex escape takes in the hex digits that
  // follow it: \x07E would be read as a single value. The lone \r inside the line has to show as
  // \x0d, while the last \r\n just ends the line.
  test::TWhoIsTestServer server(
      "Domain Name: \x1b]0;owned\x07"
      "EXAMPLE.COM\x1b[2J\rRegistrar: \x9b"
      "31m\r\n");
  EXPECT_EQ(Ok("whois example.com --port " + std::to_string(server.Port())),
            "Asking 127.0.0.1 about example.com\n"
            "Domain Name: \\x1b]0;owned\\x07EXAMPLE.COM\\x1b[2J\\x0dRegistrar: \\x9b31m\n");
}

}  // namespace
}  // namespace tarnbeck
