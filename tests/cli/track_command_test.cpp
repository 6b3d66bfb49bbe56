// Tracked sites and the filtered log list through tarnbeck-cli.
#include <gtest/gtest.h>

#include "cli/cli_runner.h"
#include "test_support.h"

namespace tarnbeck {
namespace {

// Passing "-" as the referrer writes the log's own mark for none, which the filtered list prints
// as an empty field. Status, size and user agent are the same in each line, so requests differ
// only in what the arguments say.
std::string Referred(const std::string& host, const std::string& clock, const std::string& target,
                     const std::string& referrer) {
  return host + " - - [10/Oct/2000:" + clock + " +0000] \"GET " + target + " HTTP/1.1\" 200 1 \"" + referrer +
         "\" \"UA\"\n";
}

class TrackCommand : public test::CliFixture {
 protected:
  TrackCommand() {
    // Two visitors make two requests each, a minute apart, and only the first of each pair names a
    // referrer. That lets a test tell keeping a matching request from keeping everything its
    // visitor did.
    const std::string log = logs.Write(
        "a.log", Referred("a", "10:00:00", "/1", "http://partner.example/") + Referred("a", "10:01:00", "/2", "-") +
                     Referred("b", "11:00:00", "/1", "http://other.example/") + Referred("b", "11:01:00", "/2", "-"));
    Ok("reports add Site --domain site.example --log '" + log + "'");
  }
};

TEST_F(TrackCommand, SitesCountsAndTrackedReports) {
  Ok("track add Site partner.example");
  Ok("track add Site nowhere.example");
  EXPECT_EQ(Ok("track list Site"),
            "[ ] partner.example                          1\n"
            "[ ] nowhere.example                          \n");
  EXPECT_NE(Ok("open Site --tracking --format csv").find("   Hits,4\r\n"), std::string::npos)
      << "no ticked site: the store stays whole";
  Ok("track tick Site partner.example");
  // Both requests of host a stay: /1 carries the ticked site and /2, without a referrer, belongs
  // to the same visitor. Hence 2 hits and 1 visiting user.
  const std::string tracked = Ok("open Site --tracking --format csv");
  EXPECT_NE(tracked.find("   Hits,2\r\n"), std::string::npos) << tracked;
  EXPECT_NE(tracked.find("   Total Visiting Users,1\r\n"), std::string::npos) << tracked;
  Ok("track remove Site nowhere.example");
  EXPECT_EQ(Ok("track list Site"), "[x] partner.example                          1\n");
  EXPECT_EQ(test::RunCli(home.Dir(), "track untick Site missing.example").ExitCode, 1);
}

TEST_F(TrackCommand, FilteredLogList) {
  // Only /1 matches the referrer; --track-users brings in b's later /2 as well.
  const std::string list =
      Ok("open Site --locale C --format csv --filter \"--referrer 'other.example' --track-users\"");
  EXPECT_EQ(list,
            "Remote Host,Login,User Name,Date,Request,Status,Bytes,Referrer,User Agent,UID\r\n"
            "b,-,-,2000-10-10 11:00:00,GET /1,200,1,http://other.example/,UA,1\r\n"
            "b,-,-,2000-10-10 11:01:00,GET /2,200,1,,UA,1\r\n");
  EXPECT_EQ(test::RunCli(home.Dir(), "open Site --report actFilterLogData").ExitCode, 2);
}

}  // namespace
}  // namespace tarnbeck
