// The who-is server table in "TopDomain.txt", the address reduction and the answer lines.
#include "app/whois_lookup.h"

#include <gtest/gtest.h>

#include "app/whois_servers.h"
#include "base/error.h"
#include "net/whois_client.h"
#include "net/whois_test_server.h"
#include "store/atomic_file.h"
#include "test_support.h"

namespace tarnbeck {
namespace {

// Six lines that make five rows. The comma inside the quotes belongs to the country, blanks around
// code and server are trimmed, a missing server reads as empty, and fields after the server are
// kept with the row.
const char kTable[] =
    "\"Commercial\",com,127.0.0.1\r\n"
    "\"Germany\",DE,whois.de.test\r\n"
    "no double quote, skipped\r\n"
    "\"Korea, Republic of\",kr , whois.kr.test\r\n"
    "\"Nowhere\",xx\r\n"
    "\"Extra\",ex,whois.ex.test,kept,as written\r\n";

// Starts each test with the table above, read from a file in its own folder.
class WhoIs : public ::testing::Test {
 protected:
  WhoIs() : path(dir.Write("TopDomain.txt", kTable)) { servers.Read(path); }
  // Turns the outcome into text, so that a call that does not throw shows up as "no error" in a
  // comparison.
  std::string ErrorOf(const std::string& address) {
    try {
      PrepareWhoIs(servers, address);
    } catch (const TarnbeckError& error) {
      return error.what();
    }
    return "no error";
  }
  test::TTempDir dir;
  std::string path;
  TWhoIsServerTable servers;
};

TEST_F(WhoIs, TableReadEditedAndSavedInOrder) {
  ASSERT_EQ(servers.Rows().size(), 5u);
  EXPECT_EQ(servers.Rows()[2].Country, "Korea, Republic of");
  EXPECT_EQ(servers.Rows()[2].Code, "kr");
  EXPECT_EQ(servers.Rows()[2].Server, "whois.kr.test");
  EXPECT_EQ(servers.Rows()[3].Server, "");
  EXPECT_EQ(servers.Find("de"), nullptr) << "codes are compared as written";
  // Row 1, as the line without a double quote takes no index.
  EXPECT_EQ(servers.Find("DE"), &servers.Rows()[1]);

  servers.SetServer(0, "127.0.0.1");
  EXPECT_FALSE(servers.Modified()) << "the same server is no edit";
  servers.SetServer(3, " whois.xx.test ");
  EXPECT_TRUE(servers.Modified());
  // A comma would split the server into two fields when the file is read again, and a line break
  // followed by a quote would start a new row. The refused values leave the row as it was, as the
  // saved text shows.
  EXPECT_THROW(servers.SetServer(1, "a,b"), TarnbeckError);
  EXPECT_THROW(servers.SetServer(1, "a\r\n\"b\""), TarnbeckError);

  servers.Save(path);
  EXPECT_FALSE(servers.Modified());
  // Saving writes the rows, not the original lines: the skipped line and the blanks around "kr"
  // are gone, the extra fields remain.
  EXPECT_EQ(*ReadWholeFile(path),
            "\"Commercial\",com,127.0.0.1\r\n"
            "\"Germany\",DE,whois.de.test\r\n"
            "\"Korea, Republic of\",kr,whois.kr.test\r\n"
            "\"Nowhere\",xx,whois.xx.test\r\n"
            "\"Extra\",ex,whois.ex.test,kept,as written\r\n");
  TWhoIsServerTable reread;
  reread.Read(path);
  EXPECT_EQ(reread.Rows()[3].Server, "whois.xx.test");
}

TEST_F(WhoIs, MissingTableIsAFileErrorAndLeavesNoRows) {
  // The fixture has already read five rows; a failed read must drop them and not leave the old
  // table in use.
  EXPECT_THROW(servers.Read(dir.Path("missing.txt")), TarnbeckError);
  EXPECT_TRUE(servers.Rows().empty());
  EXPECT_EQ(ErrorOf("example.com"), "Can not find top domain \"com\"");
}

TEST_F(WhoIs, AddressIsReducedToTheLastTwoLabels) {
  struct Case {
    const char* Address;
    const char* TopDomain;
    const char* Query;
  };
  for (const Case& c :
       {Case{"http://www.example.com/page", "com", "example.com"},
        Case{"  a.b.www.example.com  ", "com", "example.com"}, Case{"example.com", "com", "example.com"},
        Case{"www.Example.COM/", "com", "Example.COM"}, Case{"https://kr/x/y", "kr", "kr"}}) {
    const TWhoIsRequest request = PrepareWhoIs(servers, c.Address);
    EXPECT_EQ(request.TopDomain, c.TopDomain) << c.Address;
    EXPECT_EQ(request.Query, c.Query) << c.Address;
  }
  EXPECT_EQ(PrepareWhoIs(servers, "www.example.kr").Server, "whois.kr.test");
}

TEST_F(WhoIs, ErrorsNameTheTopDomain) {
  EXPECT_EQ(ErrorOf(""), "Domain is missing");
  EXPECT_EQ(ErrorOf("   "), "Domain is missing");
  EXPECT_EQ(ErrorOf("localhost"), "Can not find top domain \"localhost\"");
  // The table has "DE" in capitals and codes are compared as written, so "de" finds no row.
  EXPECT_EQ(ErrorOf("www.example.de"), "Can not find top domain \"de\"");
  // This row exists but its server is empty, which gets a message of its own.
  EXPECT_EQ(ErrorOf("host.example.xx"), "There is no server for top domain \"xx\"");
}

TEST_F(WhoIs, QueryGoesToTheServerOfTheTopDomain) {
  test::TWhoIsTestServer server("Domain Name: EXAMPLE.COM\r\n\r\n   Registrar: Test Registrar   \r\n\r\n");
  const TWhoIsRequest request = PrepareWhoIs(servers, "http://www.example.com/page");
  TWhoIsOptions options;
  options.Port = server.Port();
  const std::vector<std::string> lines = WhoIsAnswerLines(WhoIsQuery(request.Server, request.Query, options));
  // A who-is query is one line ended by CR LF.
  EXPECT_EQ(server.Received(), std::vector<std::string>{"example.com\r\n"});
  // Blank lines are dropped and the others trimmed at both ends.
  EXPECT_EQ(lines, (std::vector<std::string>{"Domain Name: EXAMPLE.COM", "Registrar: Test Registrar"}));
}

}  // namespace
}  // namespace tarnbeck
