#include "net/whois_client.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>

#include "base/error.h"

namespace tarnbeck {
namespace {

// How long a wait lasts at most before the cancel flag is looked at again.
constexpr int kCancelPollMs = 100;

class TSocket {
 public:
  explicit TSocket(int fd) : fd_(fd) {}
  ~TSocket() {
    if (fd_ >= 0) close(fd_);
  }
  TSocket(const TSocket&) = delete;
  TSocket& operator=(const TSocket&) = delete;
  TSocket(TSocket&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  int Fd() const { return fd_; }

 private:
  int fd_;
};

// Waits until the socket is ready for events; false after timeoutMs. Throws when cancelled.
bool WaitFor(int fd, short events, int timeoutMs, const TWhoIsOptions& options) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    if (options.Cancel != nullptr && options.Cancel->load(std::memory_order_relaxed))
      throw TarnbeckError("The who-is query was cancelled.");
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
    if (left <= 0) return false;
    pollfd entry{fd, events, 0};
    const int ready = poll(&entry, 1, static_cast<int>(std::min<long long>(left, kCancelPollMs)));
    if (ready > 0) return true;
    if (ready < 0 && errno != EINTR) return true;  // the next socket call reports the error
  }
}

std::string ServerError(const std::string& what, const std::string& server, const std::string& reason) {
  return what + " the who-is server \"" + server + "\": " + reason;
}

// The first of the server's addresses that accepts a connection within the time-out.
TSocket Connect(const std::string& server, const TWhoIsOptions& options) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  const int status = getaddrinfo(server.c_str(), std::to_string(options.Port).c_str(), &hints, &found);
  if (status != 0) throw TarnbeckError(ServerError("Cannot find", server, gai_strerror(status)));
  const std::unique_ptr<addrinfo, void (*)(addrinfo*)> addresses(found, freeaddrinfo);
  std::string reason = "no address";
  for (const addrinfo* address = found; address != nullptr; address = address->ai_next) {
    TSocket socket(::socket(address->ai_family, address->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                            address->ai_protocol));
    if (socket.Fd() < 0) {
      reason = std::strerror(errno);
      continue;
    }
    if (connect(socket.Fd(), address->ai_addr, address->ai_addrlen) == 0) return socket;
    if (errno != EINPROGRESS) {
      reason = std::strerror(errno);
      continue;
    }
    if (!WaitFor(socket.Fd(), POLLOUT, options.ConnectTimeoutMs, options)) {
      reason = "no connection within the time-out";
      continue;
    }
    int error = 0;
    socklen_t length = sizeof error;
    if (getsockopt(socket.Fd(), SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0) return socket;
    reason = std::strerror(error != 0 ? error : errno);
  }
  throw TarnbeckError(ServerError("Cannot connect to", server, reason));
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
