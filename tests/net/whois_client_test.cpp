// Who-is queries against a server of the test on 127.0.0.1.
#include "net/whois_client.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "base/error.h"
#include "local_server.h"
#include "net/whois_test_server.h"

namespace tarnbeck {
namespace {

// Turns the outcome of a query into a string, so that a test compares the whole message in one
// line. A query that succeeds unexpectedly gives "no error" and shows up as a mismatch. An
// exception of another type passes through and fails the test.
std::string ErrorOf(const std::string& query, const TWhoIsOptions& options) {
  try {
    WhoIsQuery("127.0.0.1", query, options);
  } catch (const TarnbeckError& error) {
    return error.what();
  }
  return "no error";
}

TEST(WhoIsClient, SendsTheQueryLineAndReadsUntilTheServerCloses) {
  // The CR LF after the first line matters: a client that stopped at a line end, and not at the
  // close, would return less than this.
  const std::string answer = "Domain Name: EXAMPLE.COM\r\n" + std::string(20000, 'x') + "\r\nend\r\n";
  test::TWhoIsTestServer server(answer);
  TWhoIsOptions options;
  options.Port = server.Port();
  std::vector<TWhoIsActivity> activity;
  options.Activity = [&](TWhoIsActivity event) { activity.push_back(event); };
  EXPECT_EQ(WhoIsQuery("127.0.0.1", "example.com", options), answer);
  EXPECT_EQ(server.Received(), std::vector<std::string>{"example.com\r\n"});
  // Started, at least one arrival, ended. TCP may split 20,000 bytes in varying ways, so the
  // number of arrivals has no upper bound here.
  ASSERT_GE(activity.size(), 3u);
  EXPECT_EQ(activity.front(), TWhoIsActivity::DataStarted);
  EXPECT_EQ(activity[1], TWhoIsActivity::DataArrived);
  EXPECT_EQ(activity.back(), TWhoIsActivity::DataEnded);
}

TEST(WhoIsClient, QueryWithALineBreakIsNeverSent) {
  test::TWhoIsTestServer server("answer");
  TWhoIsOptions options;
  options.Port = server.Port();
  // CR LF ends a query on the wire, so text behind it would reach the server as further input. A
  // lone LF and a trailing CR count as breaks too.
  for (const char* query : {"example.com\r\nsecond.example", "example.com\nsecond.example", "example.com\r"})
    EXPECT_EQ(ErrorOf(query, options), "A who-is query cannot hold a line break.") << query;
  EXPECT_TRUE(server.Received().empty());
}

TEST(WhoIsClient, RefusedConnectionAndSilentServerAreErrors) {
  TWhoIsOptions options;
  options.Port = test::FreeLocalPort();
  EXPECT_NE(ErrorOf("example.com", options).find("Cannot connect to the who-is server \"127.0.0.1\""),
            std::string::npos);

  // A listening socket that nobody accepts: the connection is made, no answer ever comes.
  const int listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  // The port in the zeroed address is 0, so the kernel picks a free one; getsockname reads it back
  // below.
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(listener, 1), 0);
  ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
  options.Port = ntohs(address.sin_port);
  options.ReadTimeoutMs = 300;
  // The kernel completes the handshake from the backlog, so connecting succeeds and the wait for
  // data is what runs out.
  EXPECT_EQ(ErrorOf("example.com", options), "No complete answer from the who-is server \"127.0.0.1\": time-out");
  // The flag is set before the query starts, and the cancel has to win over the time-out that the
  // same silent server would cause.
  std::atomic<bool> cancel{true};
  options.Cancel = &cancel;
  EXPECT_EQ(ErrorOf("example.com", options), "The who-is query was cancelled.");
  close(listener);
}

// A server that answers with the chunk again and again, pauseMs apart, until the client goes.
class TEndlessWhoIs {
 public:
  // The query line is read first, then the loop runs until the server stops or send fails.
  // MSG_NOSIGNAL turns a write to a closed connection into an error return; SIGPIPE would end the
  // whole test program.
  TEndlessWhoIs(std::string chunk, int pauseMs)
      : server_([this, chunk, pauseMs](int fd) {
          test::ReadUntil(fd, "\r\n");
          while (!server_.Stopping() && send(fd, chunk.data(), chunk.size(), MSG_NOSIGNAL) > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
        }) {}
  int Port() const { return server_.Port(); }

 private:
  test::TTcpServer server_;
};

TEST(WhoIsClient, AnEndlessAnswerIsCutAt64KilobytesWithANote) {
  // A chunk is 10,002 bytes, so the seventh one (70,014 in all) passes the limit.
  TEndlessWhoIs server(std::string(10000, 'w') + "\r\n", 0);
  TWhoIsOptions options;
  options.Port = server.Port();
  const std::string answer = WhoIsQuery("127.0.0.1", "example.com", options);
  // Fatal on purpose: substr below throws when its start lies beyond the end of the text.
  ASSERT_GT(answer.size(), kMaxWhoIsAnswer);
  EXPECT_LT(answer.size(), kMaxWhoIsAnswer + 100);
  EXPECT_EQ(answer.substr(kMaxWhoIsAnswer), "\n[The answer was cut here: it is longer than 64 kB.]\n");
}

TEST(WhoIsClient, AnAnswerThatTricklesInEndsAtTheQueryTime) {
  TEndlessWhoIs server("w", 100);  // never silent for long, never done
  TWhoIsOptions options;
  options.Port = server.Port();
  // A byte comes every 100 ms, so a longer limit on silence is never reached; the limit on the
  // whole query ends it after about ten bytes.
  options.QueryTimeoutMs = 1000;
  EXPECT_EQ(ErrorOf("example.com", options),
            "No complete answer from the who-is server \"127.0.0.1\": the query took longer than 1 seconds");
}

}  // namespace
}  // namespace tarnbeck
