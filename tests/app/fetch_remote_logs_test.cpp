// Which remote steps opening a report runs.
#include "app/fetch_remote_logs.h"

#include <gtest/gtest.h>

#include <atomic>

#include "local_server.h"
#include "net/recording_observer.h"

namespace tarnbeck {
namespace {

TEST(FetchRemoteLogs, TheScriptRunsOnlyWhenActiveAndTheReportHasADomain) {
  std::atomic<int> connections = 0;
  test::TTcpServer telnet([&](int) { ++connections; });
  TRemoteLimits limits;
  limits.TelnetPort = telnet.Port();
  const struct {
    const char* Domain;
    int Options;
    int Connections;
  } cases[] = {{"127.0.0.1", 0, 0}, {"127.0.0.1", 2, 0}, {"127.0.0.1", 1, 1}, {"127.0.0.1", 3, 1}, {"", 1, 0}};
  for (const auto& c : cases) {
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

}  // namespace
}  // namespace tarnbeck
