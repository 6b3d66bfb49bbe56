// FTP downloads against a real FTP server (pyftpdlib) on 127.0.0.1.
#include "net/ftp_download.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "local_server.h"
#include "net/recording_observer.h"
#include "test_support.h"

namespace tarnbeck {
namespace {

using test::ReadFile;
using test::TRecordingObserver;

constexpr const char* kPassword = "ftp-Secret-42";

class FtpDownload : public ::testing::Test {
 protected:
  FtpDownload()
      : port_(test::FreeLocalPort()),
        server_({test::kSystemPython, "-m", "pyftpdlib", "-i", "127.0.0.1", "-p", std::to_string(port_), "-d",
                 root_.Dir(), "-u", "loguser", "-P", kPassword},
                logs_.Path("ftp-server.log")) {
    root_.Write("logs/a.log", std::string(5000, 'a'));
    root_.Write("logs/b.log", "bee\n");
    root_.Write("top.log", "top\n");
    EXPECT_TRUE(test::WaitForTcpPort(port_)) << "pyftpdlib did not start: " << ReadFile(logs_.Path("ftp-server.log"));
  }

  TFtpSource Source(std::vector<std::string> lines) const {
    // The folder without its final "/": the name still goes inside it.
    std::string folder = target_.Dir();
    folder.pop_back();
    return {"127.0.0.1:" + std::to_string(port_), "loguser", kPassword, std::move(lines), folder};
  }

  std::string Site() const { return "127.0.0.1:" + std::to_string(port_); }

  test::TTempDir root_, logs_, target_;
  int port_;
  test::TChildProcess server_;
};

TEST_F(FtpDownload, FetchesActiveFilesInOrderIntoTheFolder) {
  target_.Write("top.log", "an older copy\n");
  TRecordingObserver observer;
  const auto results = DownloadFtpFiles(Source({"1/logs/a.log", "0/logs/missing.log", "1no-slash.log", "1/top.log"}),
                                        {"/unused", nullptr}, observer);

  EXPECT_EQ(results, (std::vector<std::string>{"1" + target_.Path("a.log"), "1" + target_.Path("top.log")}));
  EXPECT_EQ(ReadFile(target_.Path("a.log")), std::string(5000, 'a'));
  EXPECT_EQ(ReadFile(target_.Path("top.log")), "top\n");
  EXPECT_TRUE(observer.Errors.empty());
  const std::vector<std::string> firstFile(observer.Statuses.begin(), observer.Statuses.begin() + 3);
  EXPECT_EQ(firstFile, (std::vector<std::string>{"Connecting to: " + Site(), "Connected to: " + Site(),
                                                 "Receiving: /logs/a.log"}));
  EXPECT_EQ(observer.Statuses.back(), "Receiving: /top.log");
  EXPECT_NE(std::find(observer.ByteTexts.begin(), observer.ByteTexts.end(), "Received 5000 of 5000 bytes"),
            observer.ByteTexts.end());
  EXPECT_EQ(observer.AllTexts().find(kPassword), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(target_.Path("a.log.download")));
}

TEST_F(FtpDownload, AnErrorStopsTheSequenceAndKeepsEarlierFiles) {
  TRecordingObserver observer;
  const auto results =
      DownloadFtpFiles(Source({"1/logs/b.log", "1/logs/missing.log", "1/logs/a.log"}), {"/unused", nullptr}, observer);

  EXPECT_EQ(results, std::vector<std::string>{"1" + target_.Path("b.log")});
  EXPECT_FALSE(std::filesystem::exists(target_.Path("a.log"))) << "no file after the error is fetched";
  EXPECT_EQ(observer.Statuses.back().rfind("Error = 550 (", 0), 0u) << observer.Statuses.back();
}

TEST_F(FtpDownload, LoginAndSiteFailuresAreReportedWithoutThePassword) {
  TRecordingObserver badLogin;
  TFtpSource source = Source({"1/logs/b.log"});
  source.Password = "wrong-Password-7";
  EXPECT_TRUE(DownloadFtpFiles(source, {"/unused", nullptr}, badLogin).empty());
  EXPECT_EQ(badLogin.Statuses.back().rfind("Error = 530 (", 0), 0u) << badLogin.Statuses.back();
  EXPECT_EQ(badLogin.AllTexts().find("wrong-Password-7"), std::string::npos);

  TRecordingObserver noSite;
  source.Site = "  ";
  EXPECT_TRUE(DownloadFtpFiles(source, {"/unused", nullptr}, noSite).empty());
  EXPECT_EQ(noSite.Errors, std::vector<std::string>{"FTP Host Name is missing"});
  EXPECT_TRUE(noSite.Statuses.empty());
}

TEST_F(FtpDownload, NamesThatAreNoFileArePassedOver) {
  TRecordingObserver observer;
  TFtpSource source = Source({"1/logs/", "1/logs/..", "1/logs/b.log"});
  source.DownloadFolder = " ";  // blank: the fallback folder
  const auto results = DownloadFtpFiles(source, {target_.Dir(), nullptr}, observer);

  EXPECT_EQ(results, std::vector<std::string>{"1" + target_.Path("b.log")});
  ASSERT_EQ(observer.Errors.size(), 2u);
  EXPECT_NE(observer.Errors[1].find("/logs/.."), std::string::npos) << observer.Errors[1];
}

}  // namespace
}  // namespace tarnbeck
