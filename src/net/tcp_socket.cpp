/*
 * Opens TCP connections without blocking in connect, so that a time-out and a cancel request can
 * interrupt the attempt. ConnectTcp resolves the host and tries its addresses in turn, using
 * WaitForSocket to sit out a pending connect. TSocket owns the descriptor, so an abandoned attempt
 * closes itself when the loop moves on.
 */
#include "net/tcp_socket.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>

namespace tarnbeck {
namespace {

constexpr int kCancelPollMs = 100;

}  // namespace

TSocket::~TSocket() {
  if (fd_ >= 0) close(fd_);
}

TSocket& TSocket::operator=(TSocket&& other) noexcept {
  // Without this check a self-move would close the descriptor and then lose it.
  if (this != &other) {
    if (fd_ >= 0) close(fd_);
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

TWaitResult WaitForSocket(int fd, short events, int timeoutMs, const std::function<bool()>& cancelled) {
  // One fixed end time, so interrupted or sliced waits do not prolong the total.
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    if (cancelled && cancelled()) return TWaitResult::Cancelled;
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
    if (left <= 0) return TWaitResult::TimedOut;
    pollfd entry{fd, events, 0};
    // Short slices let the cancel check run again: 250 ms is waited as roughly 100, 100 and 50.
    const int ready = poll(&entry, 1, static_cast<int>(std::min<long long>(left, kCancelPollMs)));
    if (ready > 0 || (ready < 0 && errno != EINTR)) return TWaitResult::Ready;
  }
}

TConnection ConnectTcp(const std::string& host, int port, int timeoutMs, const std::function<bool()>& cancelled) {
  TConnection connection;
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  const int status = getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found);
  if (status != 0) {
    connection.HostUnknown = true;
    connection.Failure = gai_strerror(status);
    return connection;
  }
  const std::unique_ptr<addrinfo, void (*)(addrinfo*)> addresses(found, freeaddrinfo);
  connection.Failure = "no address";
  // The time-out starts afresh for each address: three silent ones at 5000 ms take about 15
  // seconds. When all fail, the last reason remains in Failure.
  for (const addrinfo* address = found; address != nullptr; address = address->ai_next) {
    TSocket socket(
        ::socket(address->ai_family, address->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, address->ai_protocol));
    if (socket.Fd() < 0) {
      connection.Failure = std::strerror(errno);
      continue;
    }
    if (connect(socket.Fd(), address->ai_addr, address->ai_addrlen) != 0) {
      // EINPROGRESS is the normal answer of a non-blocking connect that is still under way.
      if (errno != EINPROGRESS) {
        connection.Failure = std::strerror(errno);
        continue;
      }
      const TWaitResult wait = WaitForSocket(socket.Fd(), POLLOUT, timeoutMs, cancelled);
      // A cancel ends the whole attempt, whereas a time-out moves on to the next address.
      if (wait == TWaitResult::Cancelled) {
        connection.Cancelled = true;
        connection.Failure = "cancelled";
        return connection;
      }
      if (wait == TWaitResult::TimedOut) {
        connection.Failure = "no connection within the time-out";
        continue;
      }
      // Being writable tells only that the attempt has ended; SO_ERROR tells whether it succeeded.
      int error = 0;
      socklen_t length = sizeof error;
      if (getsockopt(socket.Fd(), SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) {
        connection.Failure = std::strerror(error != 0 ? error : errno);
        continue;
      }
    }
    connection.Socket = std::move(socket);
    connection.Failure.clear();
    return connection;
  }
  return connection;
}

}  // namespace tarnbeck
