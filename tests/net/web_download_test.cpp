// HTTP downloads against an HTTP server of the test on 127.0.0.1.
#include "net/web_download.h"

#include <gtest/gtest.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <thread>

#include "base/file_handle.h"
#include "local_server.h"
#include "net/recording_observer.h"
#include "test_support.h"

namespace tarnbeck {
namespace {

using test::ReadFile;
using test::TRecordingObserver;

constexpr const char* kPassword = "web-Secret-9";
// base64 of "webuser:web-Secret-9"
constexpr const char* kAuthorization = "Authorization: Basic d2VidXNlcjp3ZWItU2VjcmV0LTk=";

const TDownloadPlace kNowhere{"/unused", nullptr};  // every line names its folder

// Only the no-data rule: a file that sends nothing for that long is left.
TTransferLimits Stall(int seconds) { return {0, seconds, 0, 0}; }

std::string Redirect(const std::string& location) {
  return "HTTP/1.1 302 Found\r\nConnection: close\r\nLocation: " + location + "\r\nContent-Length: 0\r\n\r\n";
}

std::string Response(const std::string& status, const std::string& body, bool withLength = true) {
  std::string head = "HTTP/1.1 " + status + "\r\nConnection: close\r\n";
  if (withLength) head += "Content-Length: " + std::to_string(body.size()) + "\r\n";
  return head + "\r\n" + body;
}

// Serves a few paths: a plain file, one without a length, one that stalls after ten bytes, a missing
// one, one behind a login, endless bodies at three speeds, a redirect, a redirect loop and one
// with a header line of 200 kB.
class WebDownload : public ::testing::Test {
 protected:
  WebDownload()
      : server_([this](int fd) {
          const std::string request = test::ReadUntil(fd, "\r\n\r\n");
          const std::string path = request.substr(4, request.find(' ', 4) - 4);
          if (path == "/endless") {
            Stream(fd, std::string(64 * 1024, 'e'), 0);
          } else if (path == "/steady") {
            Stream(fd, std::string(4096, 's'), 50);  // 80 kB a second, for ever
          } else if (path == "/trickle") {
            Stream(fd, "t", 100);  // ten bytes a second
          } else if (path == "/bighead") {
            test::SendAll(fd, "HTTP/1.1 200 OK\r\nX-Padding: " + std::string(200 * 1024, 'h') + "\r\n\r\nbody");
          } else if (path == "/moved") {
            test::SendAll(fd, Redirect("/a.log"));
          } else if (path == "/loop") {
            ++loopRequests_;
            test::SendAll(fd, Redirect("/loop"));
          } else if (path == "/a.log") {
            test::SendAll(fd, Response("200 OK", std::string(5000, 'a')));
          } else if (path == "/unsized.log") {
            test::SendAll(fd, Response("200 OK", "no length\n", false));
          } else if (path == "/stall.log") {
            test::SendAll(fd, "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n0123456789");
            for (int i = 0; i < 100 && !server_.Stopping(); ++i)
              std::this_thread::sleep_for(std::chrono::milliseconds(50));
          } else if (path == "/secret.log") {
            const bool authorized = request.find(kAuthorization) != std::string::npos;
            test::SendAll(fd, authorized ? Response("200 OK", "secret log\n") : Response("401 Unauthorized", ""));
          } else {
            test::SendAll(fd, Response("404 Not Found", "<html>not here</html>"));
          }
        }) {}

  // A body without a length: the chunk again and again, pauseMs apart, until the client goes.
  void Stream(int fd, const std::string& chunk, int pauseMs) {
    test::SendAll(fd, "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n");
    while (!server_.Stopping() && send(fd, chunk.data(), chunk.size(), MSG_NOSIGNAL) > 0)
      std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
  }

  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(server_.Port()) + path; }
  TWebSource Source(std::vector<std::string> lines) const { return {"", "", std::move(lines), target_.Dir()}; }

  test::TTempDir target_;
  std::atomic<int> loopRequests_ = 0;
  test::TTcpServer server_;
};

TEST_F(WebDownload, FetchesActiveFilesAndSkipsOneThatStalls) {
  TRecordingObserver observer;
  const auto results = DownloadWebFiles(
      Source({"1" + Url("/a.log"), "1" + Url("/stall.log"), "0" + Url("/missing.log"), "1" + Url("/unsized.log")}),
      kNowhere, observer, Stall(1));

  EXPECT_EQ(results, (std::vector<std::string>{"1" + target_.Path("a.log"), "1" + target_.Path("unsized.log")}));
  EXPECT_EQ(ReadFile(target_.Path("a.log")), std::string(5000, 'a'));
  EXPECT_FALSE(std::filesystem::exists(target_.Path("stall.log")));
  EXPECT_FALSE(std::filesystem::exists(target_.Path("stall.log.download")));
  EXPECT_EQ(observer.Statuses.front(), "Receiving: " + Url("/a.log"));
  EXPECT_NE(
      std::find(observer.Statuses.begin(), observer.Statuses.end(), "No data for 1 seconds: " + Url("/stall.log")),
      observer.Statuses.end());
  for (const char* text : {"Received 5000 of 5000 bytes", "Received 10 of 100 bytes", "Received 10 bytes"})
    EXPECT_NE(std::find(observer.ByteTexts.begin(), observer.ByteTexts.end(), text), observer.ByteTexts.end()) << text;
}

TEST_F(WebDownload, AnErrorStatusStopsAndKeepsTheOlderCopy) {
  target_.Write("missing.log", "yesterday's log\n");
  TRecordingObserver observer;
  const auto results =
      DownloadWebFiles(Source({"1" + Url("/missing.log"), "1" + Url("/a.log")}), kNowhere, observer, Stall(5));

  EXPECT_TRUE(results.empty());
  EXPECT_EQ(ReadFile(target_.Path("missing.log")), "yesterday's log\n");
  EXPECT_FALSE(std::filesystem::exists(target_.Path("a.log")));
  EXPECT_EQ(observer.Statuses.back().rfind("Error = 404 (", 0), 0u) << observer.Statuses.back();
}

TEST_F(WebDownload, SendsTheLoginAndNeverShowsThePassword) {
  TWebSource source = Source({"1" + Url("/secret.log")});
  source.UserName = "webuser";
  source.Password = kPassword;
  TRecordingObserver observer;
  EXPECT_EQ(DownloadWebFiles(source, kNowhere, observer, Stall(5)),
            std::vector<std::string>{"1" + target_.Path("secret.log")});
  EXPECT_EQ(ReadFile(target_.Path("secret.log")), "secret log\n");
  EXPECT_EQ(observer.AllTexts().find(kPassword), std::string::npos);
}

TEST_F(WebDownload, EndlessAndSlowFilesEndAtTheirLimitAndTheNextFileIsFetched) {
  const struct {
    const char* Path;
    TTransferLimits Limits;  // low-speed bytes and seconds, total seconds, megabytes
    const char* Status;
  } cases[] = {
      {"/endless", {0, 5, 0, 1}, "The file is larger than the download limit of 1 MB"},
      {"/steady", {1024, 5, 1, 0}, "The transfer took longer than 1 seconds"},
      {"/trickle", {1024, 1, 0, 0}, "Less than 1024 bytes a second for 1 seconds"},
  };
  for (const auto& c : cases) {
    TRecordingObserver observer;
    const auto results =
        DownloadWebFiles(Source({"1" + Url(c.Path), "1" + Url("/a.log")}), kNowhere, observer, c.Limits);
    EXPECT_EQ(results, std::vector<std::string>{"1" + target_.Path("a.log")}) << c.Path;
    const std::string name = std::string(c.Path).substr(1);
    EXPECT_FALSE(std::filesystem::exists(target_.Path(name))) << c.Path;
    EXPECT_FALSE(std::filesystem::exists(target_.Path(name + ".download"))) << c.Path;
    const std::string status = c.Status + std::string(": ") + Url(c.Path);
    EXPECT_NE(std::find(observer.Statuses.begin(), observer.Statuses.end(), status), observer.Statuses.end())
        << c.Path << ": " << observer.Statuses.back();
  }
}

TEST_F(WebDownload, RedirectsAreFollowedTenTimesAtMost) {
  TRecordingObserver moved;
  EXPECT_EQ(DownloadWebFiles(Source({"1" + Url("/moved")}), kNowhere, moved),
            std::vector<std::string>{"1" + target_.Path("moved")});
  EXPECT_EQ(ReadFile(target_.Path("moved")), std::string(5000, 'a'));

  TRecordingObserver loop;
  EXPECT_TRUE(DownloadWebFiles(Source({"1" + Url("/loop"), "1" + Url("/a.log")}), kNowhere, loop).empty());
  EXPECT_EQ(loopRequests_, 11) << "the first request and ten redirects";
  EXPECT_EQ(loop.Statuses.back(), "Error = 47 (Maximum (10) redirects followed)");
  EXPECT_FALSE(std::filesystem::exists(target_.Path("loop")));
}

// What goes wrong on this side or in the server's header is told in a user's words, not as
// libcurl's "Failure writing output to destination" or "Out of memory".
TEST_F(WebDownload, AFullDiskAndAnOversizedHeaderAreToldPlainly) {
  TRecordingObserver observer;
  TCurlTransfer transfer(observer, Stall(5));
  curl_easy_setopt(transfer.Handle(), CURLOPT_URL, Url("/a.log").c_str());
  TFileHandle full(std::fopen("/dev/full", "wb"));
  ASSERT_TRUE(full);
  const TTransferResult written = transfer.Perform(full.get());
  EXPECT_FALSE(written.Ok());
  EXPECT_EQ(written.ErrorText, "Cannot write the downloaded file: the disk is full");

  const auto results = DownloadWebFiles(Source({"1" + Url("/bighead"), "1" + Url("/a.log")}), kNowhere, observer);
  EXPECT_TRUE(results.empty()) << "a broken server ends the sequence";
  EXPECT_EQ(observer.Statuses.back(), "Error = 27 (The server sent a header line that is too large)");
  EXPECT_FALSE(std::filesystem::exists(target_.Path("bighead")));
}

// The download folder may be shared: what someone put under the name of the partial file is left
// alone.
TEST_F(WebDownload, ALinkPlantedUnderThePartialNameIsNotFollowed) {
  const std::string victim = target_.Write("victim.txt", "someone else's");
  std::filesystem::create_symlink(victim, target_.Path("a.log.download"));
  TRecordingObserver observer;
  EXPECT_EQ(DownloadWebFiles(Source({"1" + Url("/a.log")}), kNowhere, observer, Stall(5)),
            std::vector<std::string>{"1" + target_.Path("a.log")});
  EXPECT_EQ(ReadFile(target_.Path("a.log")), std::string(5000, 'a'));
  EXPECT_EQ(ReadFile(victim), "someone else's");
  EXPECT_TRUE(std::filesystem::is_symlink(target_.Path("a.log.download")));
}

TEST_F(WebDownload, CancelStopsTheSequence) {
  TRecordingObserver observer;
  observer.Cancel = true;
  EXPECT_TRUE(
      DownloadWebFiles(Source({"1" + Url("/stall.log"), "1" + Url("/a.log")}), kNowhere, observer, Stall(5)).empty());
  EXPECT_FALSE(std::filesystem::exists(target_.Path("a.log")));
}

}  // namespace
}  // namespace tarnbeck
