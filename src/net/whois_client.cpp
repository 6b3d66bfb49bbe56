#include "net/whois_client.h"

#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>

#include "base/error.h"
#include "net/tcp_socket.h"

namespace tarnbeck {
namespace {

constexpr const char* kCancelled = "The who-is query was cancelled.";

std::function<bool()> CancelCheck(const TWhoIsOptions& options) {
  return [&options] { return options.Cancel != nullptr && options.Cancel->load(std::memory_order_relaxed); };
}

// Waits until the socket is ready for events; false after timeoutMs. Throws when cancelled.
bool WaitFor(int fd, short events, int timeoutMs, const TWhoIsOptions& options) {
  const TWaitResult result = WaitForSocket(fd, events, timeoutMs, CancelCheck(options));
  if (result == TWaitResult::Cancelled) throw TarnbeckError(kCancelled);
  return result == TWaitResult::Ready;
}

std::string ServerError(const std::string& what, const std::string& server, const std::string& reason) {
  return what + " the who-is server \"" + server + "\": " + reason;
}

TSocket Connect(const std::string& server, const TWhoIsOptions& options) {
  TConnection connection = ConnectTcp(server, options.Port, options.ConnectTimeoutMs, CancelCheck(options));
  if (connection.Cancelled) throw TarnbeckError(kCancelled);
  if (connection.HostUnknown) throw TarnbeckError(ServerError("Cannot find", server, connection.Failure));
  if (connection.Socket.Fd() < 0) throw TarnbeckError(ServerError("Cannot connect to", server, connection.Failure));
  return std::move(connection.Socket);
}

void SendAll(const TSocket& socket, const std::string& server, const std::string& bytes,
             const TWhoIsOptions& options) {
  for (size_t sent = 0; sent < bytes.size();) {
    if (!WaitFor(socket.Fd(), POLLOUT, options.ReadTimeoutMs, options))
      throw TarnbeckError(ServerError("Cannot send to", server, "time-out"));
    const ssize_t n = send(socket.Fd(), bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n > 0) sent += static_cast<size_t>(n);
    if (n < 0 && errno != EAGAIN && errno != EINTR)
      throw TarnbeckError(ServerError("Cannot send to", server, std::strerror(errno)));
  }
}

std::string ReadUntilClosed(const TSocket& socket, const std::string& server, const TWhoIsOptions& options) {
  std::string answer;
  char buffer[8192];
  for (;;) {
    if (!WaitFor(socket.Fd(), POLLIN, options.ReadTimeoutMs, options))
      throw TarnbeckError(ServerError("No complete answer from", server, "time-out"));
    const ssize_t n = recv(socket.Fd(), buffer, sizeof buffer, 0);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EAGAIN || errno == EINTR) continue;
      throw TarnbeckError(ServerError("Cannot receive from", server, std::strerror(errno)));
    }
    if (answer.empty() && options.Activity) options.Activity(TWhoIsActivity::DataStarted);
    answer.append(buffer, static_cast<size_t>(n));
    if (options.Activity) options.Activity(TWhoIsActivity::DataArrived);
  }
  if (options.Activity) options.Activity(TWhoIsActivity::DataEnded);
  return answer;
}

}  // namespace

std::string WhoIsQuery(const std::string& server, const std::string& query, const TWhoIsOptions& options) {
  if (query.find_first_of("\r\n") != std::string::npos)
    throw TarnbeckError("A who-is query cannot hold a line break.");
  const TSocket socket = Connect(server, options);
  SendAll(socket, server, query + "\r\n", options);
  return ReadUntilClosed(socket, server, options);
}

}  // namespace tarnbeck
