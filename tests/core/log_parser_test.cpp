/*
 * Checks how TLogAnalyzer turns one text line of a web server log into a request record. Parse
 * hands a line to ParseLine, which fills the record Requests[0] and puts host, user, URL, referrer
 * and agent texts into string pools; the record keeps only their indexes, and 0 means the field is
 * missing. W3C logs take a detour: ReadW3CHeader first builds a field map from the file,
 * RebuildW3CLine uses it to rewrite a body line in the quoted Apache layout, and the result goes
 * through the same ParseLine. The header must therefore be read before a body line is rebuilt.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/analyze_log.h"
#include "test_support.h"

namespace tarnbeck {
namespace {

using test::At;

// Holds an analyzer with room for exactly one request. ParseLine on its own does not move on to a
// next record, so a test can parse several lines in turn and find the result of the latest
// accepted one in Requests[0].
class LogParser : public ::testing::Test {
 protected:
  // On a computer on UTC+1 standard time.
  LogParser() : analyzer("", {.DefaultPage = "index.htm", .StandardBiasMinutes = -60}) { analyzer.Requests.Resize(1); }
  // Taking the line by value gives ParseLine a writable buffer of its own and lets tests pass
  // constants. The buffer is gone on return, so texts must be read back from the pools.
  bool Parse(std::string line) { return analyzer.ParseLine(line.data(), line.size()); }
  const TLogRequest& Request() const { return analyzer.Requests[0]; }
  // Index 0 reads as an empty string, which is why the tables below can write "" for a missing
  // field.
  std::string Text(const THashStringList& pool, int32_t index) const { return std::string(pool.Get(index)); }

  TLogAnalyzer analyzer;
};

const char kCommonLine[] = "127.0.0.1 - frank [10/Oct/2000:13:55:36 -0700] \"GET /apache_pb.gif HTTP/1.0\" 200 2326";

TEST_F(LogParser, CommonFormatLine) {
  ASSERT_TRUE(Parse(kCommonLine));
  EXPECT_EQ(Text(analyzer.HostPool, Request().Host), "127.0.0.1");
  EXPECT_EQ(Text(analyzer.UserPool, Request().User), "frank");
  EXPECT_EQ(Text(analyzer.UrlPool, Request().Url), "/apache_pb.gif");
  EXPECT_EQ(Request().Method, 1);
  EXPECT_EQ(Request().Protocol, 1);
  EXPECT_EQ(Request().Status, 200);
  EXPECT_EQ(Request().Bytes, 2326);
  // The line ends after the byte count, so the two quoted fields of the longer format stay 0.
  EXPECT_EQ(Request().Referrer, 0);
  EXPECT_EQ(Request().Agent, 0);
}

// With kTimeZoneFromFiles the line's own zone counts: 13:55:36 -0700 is 20:55:36 UTC, which is
// 21:55:36 on this UTC+1 computer. Other values are hours added to the written clock, and the
// line's zone is ignored: 2 gives 15:55:36 and -5 gives 08:55:36.
TEST_F(LogParser, TimeZoneRules) {
  const struct {
    int Option;
    double Expected;
  } cases[] = {{kTimeZoneFromFiles, At(2000, 10, 10, 21, 55, 36)},
               {0, At(2000, 10, 10, 13, 55, 36)},
               {2, At(2000, 10, 10, 15, 55, 36)},
               {-5, At(2000, 10, 10, 8, 55, 36)}};
  for (const auto& c : cases) {
    test::ChangeSettings(analyzer, [&](TLoadSettings& settings) { settings.TimeZone = c.Option; });
    ASSERT_TRUE(Parse(kCommonLine));
    EXPECT_EQ(SpanToMs(Request().Time), SpanToMs(c.Expected)) << "TimeZone " << c.Option;
  }
}

// The line's offset is subtracted to reach UTC and the computer's hour is then added: +0200 gives
// 11:55:36 UTC and so 12:55:36. Without a sign the offset is added instead: 13:55:36 plus 1:30
// plus 1:00 is 16:25:36.
TEST_F(LogParser, ZoneOfTheLineInTheFromFilesRule) {
  const struct {
    const char* Date;
    double Expected;
  } cases[] = {
      {"10/Oct/2000:13:55:36 +0200", At(2000, 10, 10, 12, 55, 36)},
      {"10/Oct/2000:13:55:36 +0100", At(2000, 10, 10, 13, 55, 36)},  // the computer's own zone
      {"10/Oct/2000:13:55:36 -0000", At(2000, 10, 10, 14, 55, 36)},
      {"10/Oct/2000:13:55:36 0130", At(2000, 10, 10, 16, 25, 36)},   // no sign: added
      {"10/Oct/2000:13:55:36 +9999", At(2000, 10, 10, 14, 55, 36)},  // no valid zone: Z = 0
      {"10/Oct/2000:13:55:36", At(2000, 10, 10, 14, 55, 36)},        // no zone at all
      {"10/oct/2000:13:55:36 +0100", At(2000, 10, 10, 13, 55, 36)},  // month in lower case
  };
  for (const auto& c : cases) EXPECT_EQ(SpanToMs(analyzer.ParseLogDate(c.Date)), SpanToMs(c.Expected)) << c.Date;
}

// ParseLogDate reports an unreadable date as 0, and ParseLine then refuses the whole line. The
// cases include a day the month lacks (31 November), hour 24 and a clock without seconds.
TEST_F(LogParser, UnreadableDatesRejectTheLine) {
  for (const char* date : {"10/Xyz/2000:13:55:36 +0100", "00/Oct/2000:13:55:36 +0100", "31/Nov/2000:13:55:36 +0100",
                           "10/Oct/2000:24:00:00 +0100", "10/Oct/2000:13:55", "aa/Oct/2000:13:55:36 +0100", ""}) {
    EXPECT_EQ(analyzer.ParseLogDate(date), 0) << date;
    EXPECT_FALSE(Parse(std::string("h - - [") + date + "] \"GET / HTTP/1.0\" 200 1")) << date;
  }
}

// Method codes are 1 GET, 2 PUT, 3 HEAD, 4 POST and 0 for others; protocol codes are 1 for
// HTTP/1.0, 2 for HTTP/1.1 and 0 for others. DefaultPage is appended to a bare "/" but not to
// "/?q=1". In "GET /a b HTTP/1.1" the URL ends at the blank, and what follows is not a known
// protocol, so it gives 0.
TEST_F(LogParser, RequestField) {
  const struct {
    const char* Request;
    int Method;
    const char* Url;
    int Protocol;
  } cases[] = {
      {"GET / HTTP/1.1", 1, "/index.htm", 2},
      {"GET /?q=1 HTTP/1.1", 1, "/?q=1", 2},
      {"PUT /a HTTP/1.0", 2, "/a", 1},
      {"HEAD /a HTTP/2.0", 3, "/a", 0},
      {"POST /form.cgi?x=1 HTTP/1.1", 4, "/form.cgi?x=1", 2},
      {"TEG /a HTTP/1.1", 1, "/a", 2},  // the same letters sum to GET's code
      {"DELETE /a HTTP/1.1", 0, "/a", 2},
      {"-", 0, "", 0},
      {"GET", 1, "", 0},
      {"GET /a", 1, "/a", 0},
      {"GET /a b HTTP/1.1", 1, "/a", 0},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(Parse(std::string("h - - [10/Oct/2000:13:55:36 +0100] \"") + c.Request + "\" 404 7")) << c.Request;
    EXPECT_EQ(Request().Method, c.Method) << c.Request;
    EXPECT_EQ(Text(analyzer.UrlPool, Request().Url), c.Url) << c.Request;
    EXPECT_EQ(Request().Protocol, c.Protocol) << c.Request;
    EXPECT_EQ(Request().Status, 404) << "the rest of the line is still read after " << c.Request;
  }
}

TEST_F(LogParser, StatusBytesReferrerAndAgent) {
  ASSERT_TRUE(Parse("h - - [10/Oct/2000:13:55:36 +0100] \"GET /a HTTP/1.1\" - - \"-\" \"-\""));
  EXPECT_EQ(Request().Status, 0);
  EXPECT_EQ(Request().Bytes, 0);
  EXPECT_EQ(Request().Referrer, 0);
  // Unlike the referrer, an agent of "-" is stored as text and does not become index 0.
  EXPECT_EQ(Text(analyzer.AgentPool, Request().Agent), "-");

  ASSERT_TRUE(
      Parse("h - - [10/Oct/2000:13:55:36 +0100] \"GET /a HTTP/1.1\" 2x0 12x "
            "\"http://x.example/?a=b c\" \"Mozilla/5.0 (X11)\""));
  // A number with a stray character counts as 0 as a whole: neither the 2 of "2x0" nor the 12 of
  // "12x" is kept.
  EXPECT_EQ(Request().Status, 0);
  EXPECT_EQ(Request().Bytes, 0);
  EXPECT_EQ(Text(analyzer.ReferrerPool, Request().Referrer), "http://x.example/?a=b c");
  EXPECT_EQ(Text(analyzer.AgentPool, Request().Agent), "Mozilla/5.0 (X11)");

  // A referrer starting with "F" loses its first five characters ("From:" forms).
  ASSERT_TRUE(Parse("h - - [10/Oct/2000:13:55:36 +0100] \"GET /a HTTP/1.1\" 200 1 \"From:http://a.example/\" \"A\""));
  EXPECT_EQ(Text(analyzer.ReferrerPool, Request().Referrer), "http://a.example/");
  ASSERT_TRUE(Parse("h - - [10/Oct/2000:13:55:36 +0100] \"GET /a HTTP/1.1\" 200 1 \"From:-\" \"A\""));
  // The prefix is removed before the test for "-", so "From:-" also ends up as no referrer.
  EXPECT_EQ(Request().Referrer, 0);
}

// Bytes is a 32-bit field, so larger counts must be capped and not wrap: 4294967296 cut to its low
// 32 bits would be 0. The cap also has to hold for numbers too long for 64 bits. A leading plus is
// accepted, a trailing letter makes the count 0.
TEST_F(LogParser, ByteCountsBeyond32BitsAreCutToTheRecordsMost) {
  const struct {
    const char* Bytes;
    int32_t Expected;
  } cases[] = {
      {"2147483647", 2147483647},
      {"2147483648", kMostRequestBytes},
      {"4294967296", kMostRequestBytes},
      {"9223372036854775808", kMostRequestBytes},  // 2^63
      {"99999999999999999999999999", kMostRequestBytes},
      {"+15", 15},
      {"15x", 0},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(Parse(std::string("h - - [10/Oct/2000:13:55:36 +0100] \"GET /a HTTP/1.1\" 200 ") + c.Bytes)) << c.Bytes;
    EXPECT_EQ(Request().Bytes, c.Expected) << c.Bytes;
  }
}

// Apache writes a quote inside a quoted field as \" and a backslash as \\.
TEST_F(LogParser, EscapedQuotesStayInsideTheirField) {
  const struct {
    const char* Request;
    const char* Referrer;
    const char* Agent;
    const char* Url;
    const char* ReferrerText;
    const char* AgentText;
  } cases[] = {
      {R"(GET /a\"b HTTP/1.1)", "-", "UA", R"(/a\"b)", "", "UA"},
      {"GET /a HTTP/1.1", "-", R"(Mozilla/5.0 \"quoted\" (X11))", "/a", "", R"(Mozilla/5.0 \"quoted\" (X11))"},
      {"GET /a HTTP/1.1", R"(http://r.example/?q=\"x\")", "UA", "/a", R"(http://r.example/?q=\"x\")", "UA"},
      {R"(GET /a\\ HTTP/1.1)", "-", R"(ends in a backslash\\)", R"(/a\\)", "", R"(ends in a backslash\\)"},
      {R"(GET /\"\" HTTP/1.1)", R"(\")", R"(\")", R"(/\"\")", R"(\")", R"(\")"},
  };
  for (const auto& c : cases) {
    const std::string line = std::string("h - - [10/Oct/2000:13:55:36 +0100] \"") + c.Request + "\" 304 1024 \"" +
                             c.Referrer + "\" \"" + c.Agent + "\"";
    ASSERT_TRUE(Parse(line)) << line;
    EXPECT_EQ(Text(analyzer.UrlPool, Request().Url), c.Url) << line;
    EXPECT_EQ(Request().Protocol, 2) << line;
    EXPECT_EQ(Request().Status, 304) << line;
    EXPECT_EQ(Request().Bytes, 1024) << line;
    EXPECT_EQ(Text(analyzer.ReferrerPool, Request().Referrer), c.ReferrerText) << line;
    EXPECT_EQ(Text(analyzer.AgentPool, Request().Agent), c.AgentText) << line;
  }
}

TEST_F(LogParser, LinesCutShort) {
  EXPECT_FALSE(Parse("127.0.0.1 - frank"));
  EXPECT_FALSE(Parse("127.0.0.1"));
  EXPECT_FALSE(Parse("127.0.0.1 - frank [10/Oct/2000:13:55"));
  // Cut after the date: accepted, with the missing fields 0.
  ASSERT_TRUE(Parse("127.0.0.1 - frank [10/Oct/2000:13:55:36 -0700]"));
  EXPECT_EQ(Request().Url, 0);
  EXPECT_EQ(Request().Status, 0);
  // Every cut of a full line parses without harm.
  const std::string full =
      "1.2.3.4 - u s [10/Oct/2000:13:55:36 -0700] \"GET /a?b HTTP/1.1\" 200 5 \"http://r.example/\" \"Agent/1 (x)\"";
  // Results are ignored here since some cuts are valid lines and others are not. The full line
  // parsed afterwards shows that the cuts leave nothing behind that disturbs a later line.
  for (size_t length = 1; length <= full.size(); ++length) Parse(full.substr(0, length));
  ASSERT_TRUE(Parse(full));
  EXPECT_EQ(Text(analyzer.UserPool, Request().User), "u s");  // blanks inside the user belong to it
}

// Only one dash stands between host and date. The bracket must still be found, leaving the user
// empty and the later fields in place.
TEST_F(LogParser, UserFieldRightBeforeTheBracket) {
  ASSERT_TRUE(Parse("h - [10/Oct/2000:13:55:36 +0100] \"GET /a HTTP/1.1\" 200 1"));
  EXPECT_EQ(Request().User, 0);
  EXPECT_EQ(Request().Status, 200);
}

TEST_F(LogParser, HostNamesFromTheCacheReplaceAddresses) {
  test::TTempDir dir;
  // One record: 10.1.2.3 -> name.example, looked up today.
  std::string record("\x0a\x01\x02\x03", 4);
  // A cache record is the four address bytes, a 4-byte name length, the name without a terminator
  // and an 8-byte date, here 4 + 4 + 12 + 8 = 28 bytes. The length must match the name.
  const int32_t length = 12;
  record.append(reinterpret_cast<const char*>(&length), 4).append("name.example");
  const double today = Today();
  record.append(reinterpret_cast<const char*>(&today), 8);
  analyzer.HostNames.Read(dir.Write("DNSData.hld", record), today);
  ASSERT_TRUE(Parse("10.1.2.3 - - [10/Oct/2000:13:55:36 +0100] \"GET /a HTTP/1.1\" 200 1"));
  EXPECT_EQ(Text(analyzer.HostPool, Request().Host), "name.example");
  ASSERT_TRUE(Parse("10.1.2.4 - - [10/Oct/2000:13:55:36 +0100] \"GET /a HTTP/1.1\" 200 1"));
  EXPECT_EQ(Text(analyzer.HostPool, Request().Host), "10.1.2.4");
}

class W3CParser : public LogParser {
 protected:
  // Each call replaces the analyzer's field map, on which RebuildW3CLine depends, so tests call it
  // before ParseW3C.
  void Header(const std::string& fields) {
    analyzer.ReadW3CHeader(dir.Write("ex.log", "#Version: 1.0\n#Fields: " + fields + "\n2000-10-10 x\n"));
  }
  bool ParseW3C(const std::string& line) { return Parse(analyzer.RebuildW3CLine(line)); }
  test::TTempDir dir;
};

TEST_F(W3CParser, HeaderBuildsTheFieldMap) {
  Header("date time c-ip cs-username cs-method cs-uri-stem sc-status sc-bytes cs(User-Agent) s-port");
  const TW3CFieldMap& map = analyzer.W3CFieldMap();
  // Ten names give nine entries because "date time" shares one code. A field the parser has no use
  // for, here s-port, still gets an entry.
  ASSERT_EQ(map.Count, 9);
  const uint8_t expected[] = {kW3CDateTime, kW3CHost,  kW3CUser,  kW3CMethod, kW3CTarget,
                              kW3CStatus,   kW3CBytes, kW3CAgent, kW3COther};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(map.Codes[i], expected[i]) << i;
}

TEST_F(W3CParser, LastFieldsDirectiveCounts) {
  analyzer.ReadW3CHeader(dir.Write("ex.log", "#Fields: c-ip\n#Fields: date time sc-status\n#Remark\nbody\n"));
  // The last directive has three names, with date and time joined: 2. Counting the first one too
  // would give 3.
  EXPECT_EQ(analyzer.W3CFieldMap().Count, 2);
}

TEST_F(W3CParser, RebuildsAndParsesABodyLine) {
  Header("date time c-ip cs-username cs-method cs-uri-stem sc-status sc-bytes cs(User-Agent)");
  const std::string line = "2000-10-10 13:55:36 10.0.0.9 jane GET /x.htm 200 512 Mozilla/5.0+(Windows+NT+10.0)";
  // Values the log lacks are filled in: "-" for the referrer, HTTP/1.0 as protocol and -0000
  // because the times are UTC. The pluses of the agent survive this step and become blanks only in
  // ParseLine.
  EXPECT_EQ(analyzer.RebuildW3CLine(line),
            "10.0.0.9 - jane [10/Oct/2000:13:55:36 -0000] \"GET /x.htm HTTP/1.0\" 200 512 \"-\" "
            "\"Mozilla/5.0+(Windows+NT+10.0)\"");
  ASSERT_TRUE(ParseW3C(line));
  EXPECT_EQ(Text(analyzer.UserPool, Request().User), "jane");
  EXPECT_EQ(Text(analyzer.AgentPool, Request().Agent), "Mozilla/5.0 (Windows NT 10.0)");
  EXPECT_EQ(SpanToMs(Request().Time), SpanToMs(At(2000, 10, 10, 14, 55, 36)));  // UTC to UTC+1
  EXPECT_EQ(Request().Protocol, 1);
}

TEST_F(W3CParser, TargetDashGivesNoRequest) {
  Header("date time c-ip cs-uri-stem sc-status");
  // A target of "-" makes the whole request "-", without method or protocol. Columns absent from
  // the header, such as user and bytes, also become "-".
  EXPECT_EQ(analyzer.RebuildW3CLine("2000-10-10 13:55:36 h - 408"),
            "h - - [10/Oct/2000:13:55:36 -0000] \"-\" 408 - \"-\" \"-\"");
}

// Date and time are joined only in that order; reversed, the line is rejected.
TEST_F(W3CParser, TimeBeforeDateYieldsNoDates) {
  Header("time date c-ip cs-uri-stem");
  EXPECT_FALSE(ParseW3C("13:55:36 2000-10-10 h /a"));
}

// A month that is not a number falls back to January, while a numeric month out of range makes
// ParseLine reject the line.
TEST_F(W3CParser, MonthRules) {
  Header("date time c-ip");
  EXPECT_NE(analyzer.RebuildW3CLine("2000-xx-10 13:55:36 h").find("[10/Jan/2000:"), std::string::npos);
  EXPECT_FALSE(ParseW3C("2000-13-10 13:55:36 h"));
  EXPECT_FALSE(ParseW3C("2000-10-10"));  // no time token
}

}  // namespace
}  // namespace tarnbeck
