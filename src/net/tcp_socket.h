// TCP client connections for the telnet script and the who-is query: a socket that closes itself,
// a cancellable wait, and a connect with a time-out.
#pragma once

#include <functional>
#include <string>

namespace tarnbeck {

class TSocket {
 public:
  explicit TSocket(int fd = -1) : fd_(fd) {}
  ~TSocket();
  TSocket(const TSocket&) = delete;
  TSocket& operator=(const TSocket&) = delete;
  TSocket(TSocket&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  TSocket& operator=(TSocket&& other) noexcept;
  int Fd() const { return fd_; }

 private:
  int fd_;
};

enum class TWaitResult { Ready, TimedOut, Cancelled };

// Waits until the socket is ready for the poll events, asking cancelled (when given) every 100 ms.
// A poll error counts as ready: the next socket call reports it.
TWaitResult WaitForSocket(int fd, short events, int timeoutMs, const std::function<bool()>& cancelled);

struct TConnection {
  TSocket Socket;       // non-blocking; Fd() < 0 when the connect failed
  std::string Failure;  // why it failed
  bool HostUnknown = false;
  bool Cancelled = false;
};

// Connects to the first address of the host that accepts within timeoutMs.
TConnection ConnectTcp(const std::string& host, int port, int timeoutMs,
                       const std::function<bool()>& cancelled = nullptr);

}  // namespace tarnbeck
