// Which remote steps opening a report runs, and where its downloads land.
#include "app/fetch_remote_logs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <filesystem>

#include "local_server.h"
#include "net/recording_observer.h"
#include "store/memo_codec.h"
#include "test_support.h"

namespace tarnbeck {
namespace {

// Only bit 0 of TelnetOptions starts the script: 1 and 3 give one connection, 0 and 2 none, and an
// empty domain gives none even with the bit set. A local server counts the connections, so a
// skipped step shows as a count of 0.
TEST(FetchRemoteLogs, TheScriptRunsOnlyWhenActiveAndTheReportHasADomain) {
  std::atomic<int> connections = 0;
  test::TTcpServer telnet([&](int) { ++connections; });
  TRemoteLimits limits;
  limits.Network.TelnetPort = telnet.Port();
  const struct {
    const char* Domain;
    int Options;
    int Connections;
  } cases[] = {{"127.0.0.1", 0, 0}, {"127.0.0.1", 2, 0}, {"127.0.0.1", 1, 1}, {"127.0.0.1", 3, 1}, {"", 1, 0}};
  for (const auto& c : cases) {
    // One server serves all the cases, so its count starts over for each.
    connections = 0;
    TReportDefinition report;
    report.Domain = c.Domain;
    report.TelnetOptions = c.Options;
    report.TelnetCommands = "\"login:\",\"guest\"\r\n";
    report.FTPFiles = "0/logs/a.log\r\n";  // nothing ticked: no download, no message
    test::TRecordingObserver observer;
    const TFetchedLogs fetched = FetchRemoteLogs(report, "/unused", limits, observer);
    EXPECT_TRUE(fetched.Files.empty());
    EXPECT_TRUE(fetched.Failures.empty());
    EXPECT_EQ(connections, c.Connections) << c.Domain << " options " << c.Options;
    EXPECT_TRUE(observer.Errors.empty());
  }
}

// The steps, and so the windows the desktop program shows, in the order they run.
TEST(FetchRemoteLogs, StepsFollowTheTicksTheScriptSwitchAndTheDomain) {
  using enum TRemoteStep;
  // The first character of each list line is its tick. In the second case one ticked line out of
  // two is enough for Ftp, while option 2 leaves Telnet out; in the third a blank line is passed
  // over; in the last a domain of blanks leaves no step although the script and both files are
  // switched on.
  const struct {
    const char* Domain;
    int TelnetOptions;
    const char* FtpFiles;
    const char* WebFiles;
    std::vector<TRemoteStep> Steps;
  } cases[] = {
      {"www.example.com", 3, "1/logs/a.log\r\n", "1http://h/b.log\r\n", {Telnet, Ftp, Web}},
      {"www.example.com", 2, "0/logs/a.log\r\n1/logs/b.log\r\n", "0http://h/b.log\r\n", {Ftp}},
      {"www.example.com", 0, "0/logs/a.log\r\n", "\r\n1http://h/b.log\r\n", {Web}},
      {"  ", 1, "1/logs/a.log\r\n", "1http://h/b.log\r\n", {}},
  };
  for (const auto& c : cases) {
    TReportDefinition report;
    report.Domain = c.Domain;
    report.TelnetOptions = c.TelnetOptions;
    report.FTPFiles = c.FtpFiles;
    report.WEBFiles = c.WebFiles;
    EXPECT_EQ(RemoteSteps(report), c.Steps) << c.FtpFiles << " " << c.WebFiles;
  }
}

TEST(FetchRemoteLogs, DownloadsWithoutAFolderGoToTheirOwnAndNeverReplaceTheProgramsFiles) {
  test::TTempDir program;
  CreateDbTables(program.Dir());
  const std::string store = test::ReadFile(program.Path(kReportsFileName));
  const std::string log = test::Combined("10.0.0.1", "10:00:00");
  // The same answer goes to every request, whatever the path, so a refusal must come from the file
  // name alone.
  test::TTcpServer web([&](int fd) {
    test::ReadUntil(fd, "\r\n\r\n");
    test::SendAll(fd, "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(log.size()) + "\r\n\r\n" + log);
  });
  const std::string site = "http://127.0.0.1:" + std::to_string(web.Port());
  TReportDefinition report;
  report.Domain = "127.0.0.1";
  report.WEBFiles =
      WriteFlaggedMemo({{true, site + "/reports.dat"}, {true, site + "/tarnbeck.INI"}, {true, site + "/access.log"}});
  test::TRecordingObserver observer;

  const TFetchedLogs fetched = FetchRemoteLogs(report, program.Dir(), {}, observer);
  // The leading 1 is the tick that the list lines carry, so the path comes back as a ticked entry.
  EXPECT_EQ(fetched.Files, std::vector<std::string>{"1" + program.Path("downloads/access.log")});
  EXPECT_EQ(fetched.Failures.size(), 2u) << "the refused files are failures of the opening";
  EXPECT_EQ(test::ReadFile(program.Path("downloads/access.log")), log);
  EXPECT_TRUE(test::ReadFile(program.Path(kReportsFileName)) == store) << "the store is as it was";
  EXPECT_FALSE(std::filesystem::exists(program.Path("tarnbeck.INI")));
  EXPECT_FALSE(std::filesystem::exists(program.Path("downloads/reports.dat")));
  ASSERT_EQ(observer.Errors.size(), 2u);
  // Errors come in the order of the list, so the first one is about reports.dat.
  EXPECT_EQ(observer.Errors[0], "\"" + site +
                                    "/reports.dat\" would be stored as \"reports.dat\", the name of one of "
                                    "the program's own files: it is not downloaded");
  // The word struct is needed because a function named stat hides the type.
  struct stat status {};
  ASSERT_EQ(stat(program.Path("downloads").c_str(), &status), 0);
  // The mask leaves only the permission bits; 0700 lets the owner alone into the folder.
  EXPECT_EQ(status.st_mode & 0777, 0700u);
}

TEST(FetchRemoteLogs, RemoteNamesOfTheProgramsOwnFilesAreRefused) {
  // Case does not matter, and names built on an own file, such as filters.dat-journal or
  // Tarnbeck.ini.Ab12Cd, are refused too. A shared beginning is not enough: reports.data passes
  // although it starts with reports.dat.
  const struct {
    const char* Remote;
    bool Refused;
  } cases[] = {
      {"/logs/access.log", false},      {"/logs/reports.data", false},    {"http://h/REPORTS.DAT", true},
      {"/x/filters.dat-journal", true}, {"/x/Tarnbeck.ini.Ab12Cd", true}, {"/x/access.~xx", true},
      {"/x/DNSData.hld", true},         {"/x/credentials", true},         {"/x/SearchEngines.txt", true},
      {"/x/topdomain.txt", true},       {"/x/downloads", true},
  };
  for (const auto& c : cases) {
    const std::string problem = RemoteFileProblem(c.Remote);
    // Only this message counts as a refusal; another problem text would compare as not refused.
    EXPECT_EQ(problem.find("the name of one of the program's own files") != std::string::npos, c.Refused)
        << c.Remote << ": " << problem;
  }
}

}  // namespace
}  // namespace tarnbeck
