/*
 * Runs one request and its answer over a TCP socket: WhoIsQuery checks the query, then a TQuery
 * connects, sends the line and collects the answer. The deadline is fixed when the TQuery is
 * built, and connecting and each later wait draw on what is left of it, so a slow step shortens
 * those after it. WaitFor stands before each send and recv; it throws on a cancel or at the end of
 * the query's time and leaves the read time-out to its caller, which knows what was being done.
 */
#include "net/whois_client.h"

#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "base/error.h"
#include "net/tcp_socket.h"

namespace tarnbeck {
namespace {

using TClock = std::chrono::steady_clock;

constexpr const char* kCancelled = "The who-is query was cancelled.";
// The leading line feed gives the note its own line even when the cut falls inside one.
constexpr const char* kCutNote = "\n[The answer was cut here: it is longer than 64 kB.]\n";

// The function returned refers to options, which must outlive it. Without a Cancel flag it answers
// false.
std::function<bool()> CancelCheck(const TWhoIsOptions& options) {
  return [&options] { return options.Cancel != nullptr && options.Cancel->load(std::memory_order_relaxed); };
}

std::string ServerError(const std::string& what, const std::string& server, const std::string& reason) {
  return what + " the who-is server \"" + server + "\": " + reason;
}

// One query: its server, options and the moment by which the whole of it must be done.
class TQuery {
 public:
  TQuery(const std::string& server, const TWhoIsOptions& options)
      : server_(server),
        options_(options),
        deadline_(TClock::now() + std::chrono::milliseconds(options.QueryTimeoutMs)) {}

  TSocket Connect() const {
    TConnection connection =
        ConnectTcp(server_, options_.Port, MsLeft(options_.ConnectTimeoutMs), CancelCheck(options_));
    // The socket is looked at last, so that a cancel and an unknown host get their own messages
    // instead of the general one.
    if (connection.Cancelled) throw TarnbeckError(kCancelled);
    if (connection.HostUnknown) throw TarnbeckError(ServerError("Cannot find", server_, connection.Failure));
    if (connection.Socket.Fd() < 0) throw TarnbeckError(ServerError("Cannot connect to", server_, connection.Failure));
    // The move is needed because a member of a local object is not moved out by itself.
    return std::move(connection.Socket);
  }

  void SendAll(const TSocket& socket, const std::string& bytes) const {
    // send may take fewer bytes than offered; sent marks where the next round goes on.
    for (size_t sent = 0; sent < bytes.size();) {
      if (!WaitFor(socket.Fd(), POLLOUT)) throw TarnbeckError(ServerError("Cannot send to", server_, "time-out"));
      // With MSG_NOSIGNAL a connection closed by the server gives an error here instead of a
      // SIGPIPE, which would by default end the process.
      const ssize_t n = send(socket.Fd(), bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (n > 0) sent += static_cast<size_t>(n);
      // EAGAIN and EINTR send nothing and lead back to WaitFor, where cancel and deadline are
      // looked at again.
      if (n < 0 && errno != EAGAIN && errno != EINTR)
        throw TarnbeckError(ServerError("Cannot send to", server_, std::strerror(errno)));
    }
  }

  // Reads until the server closes, or until the answer is as long as an answer may be.
  std::string ReadAnswer(const TSocket& socket) const {
    std::string answer;
    char buffer[8192];
    for (;;) {
      if (!WaitFor(socket.Fd(), POLLIN))
        throw TarnbeckError(ServerError("No complete answer from", server_, "time-out"));
      const ssize_t n = recv(socket.Fd(), buffer, sizeof buffer, 0);
      if (n == 0) break;
      if (n < 0) {
        if (errno == EAGAIN || errno == EINTR) continue;
        throw TarnbeckError(ServerError("Cannot receive from", server_, std::strerror(errno)));
      }
      // The answer is empty only before the first block, so DataStarted comes once, while
      // DataArrived follows each block.
      if (answer.empty() && options_.Activity) options_.Activity(TWhoIsActivity::DataStarted);
      answer.append(buffer, static_cast<size_t>(n));
      if (options_.Activity) options_.Activity(TWhoIsActivity::DataArrived);
      // Exactly 65536 bytes pass uncut. With 65000 held and 1000 more read, the 66000 are cut to
      // 65536; the note comes on top of that limit.
      if (answer.size() > kMaxWhoIsAnswer) {
        answer.resize(kMaxWhoIsAnswer);
        answer += kCutNote;
        break;
      }
    }
    if (options_.Activity) options_.Activity(TWhoIsActivity::DataEnded);
    return answer;
  }

 private:
  // The query's time left, at most limitMs; 0 once it is over.
  int MsLeft(int limitMs) const {
    // A deadline passed by 300 ms gives -300 and so 0; 25000 ms left with a limit of 10000 gives
    // 10000. limitMs must not be negative, since std::clamp needs its bounds in order.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - TClock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, limitMs));
  }

  [[noreturn]] void TooLong() const {
    const int ms = options_.QueryTimeoutMs;
    // 30000 is told as "30 seconds", 1500 as "1500 ms".
    const std::string limit = ms % 1000 == 0 ? std::to_string(ms / 1000) + " seconds" : std::to_string(ms) + " ms";
    throw TarnbeckError(ServerError("No complete answer from", server_, "the query took longer than " + limit));
  }

  // Waits until the socket is ready for events; false after the read time-out. Throws when cancelled
  // or when the query's own time is over.
  bool WaitFor(int fd, short events) const {
    const int queryLeft = MsLeft(options_.QueryTimeoutMs);
    if (queryLeft == 0) TooLong();
    const TWaitResult result =
        WaitForSocket(fd, events, std::min(queryLeft, options_.ReadTimeoutMs), CancelCheck(options_));
    if (result == TWaitResult::Cancelled) throw TarnbeckError(kCancelled);
    // The shorter limit decides whose time-out it was: with 5000 ms left and a read time-out of
    // 20000 the query is over, with 25000 left the server was silent too long and false is
    // returned.
    if (result == TWaitResult::TimedOut && queryLeft <= options_.ReadTimeoutMs) TooLong();
    return result == TWaitResult::Ready;
  }

  // References, not copies: the server name and the options must outlive the query.
  const std::string& server_;
  const TWhoIsOptions& options_;
  // On the steady clock, so that setting the system time does not move it.
  TClock::time_point deadline_;
};

}  // namespace

std::string WhoIsQuery(const std::string& server, const std::string& query, const TWhoIsOptions& options) {
  // Checked first, so that a refused query opens no connection.
  if (query.find_first_of("\r\n") != std::string::npos) throw TarnbeckError("A who-is query cannot hold a line break.");
  const TQuery run(server, options);
  const TSocket socket = run.Connect();
  run.SendAll(socket, query + "\r\n");
  return run.ReadAnswer(socket);
}

}  // namespace tarnbeck
