// Peers for the network tests: a child process (a server) that is stopped when the test ends, and
// the ports it listens on. Everything binds to 127.0.0.1 only.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tarnbeck::test {

// A port that was free a moment ago on 127.0.0.1 (TCP, or UDP when udp is set).
int FreeLocalPort(bool udp = false);

// True once a TCP connection to 127.0.0.1:port succeeds, false after timeoutMs.
bool WaitForTcpPort(int port, int timeoutMs = 10000);

// Runs argv[0] (searched on PATH) with its output going to logPath; the destructor kills and reaps it.
class TChildProcess {
 public:
  TChildProcess(const std::vector<std::string>& argv, const std::string& logPath = "/dev/null");
  ~TChildProcess();
  TChildProcess(const TChildProcess&) = delete;
  TChildProcess& operator=(const TChildProcess&) = delete;
  pid_t Pid() const { return pid_; }
  // False once the process has ended (it is then reaped, and the destructor has nothing to stop).
  bool Running();

 private:
  pid_t pid_ = -1;
};

// A TCP server of the test on 127.0.0.1: every connection runs the handler on a thread of its own
// and is closed when the handler returns. The destructor stops accepting and waits for the handlers,
// which should watch Stopping() when they wait long.
class TTcpServer {
 public:
  explicit TTcpServer(std::function<void(int fd)> handler);
  ~TTcpServer();
  TTcpServer(const TTcpServer&) = delete;
  TTcpServer& operator=(const TTcpServer&) = delete;
  int Port() const { return port_; }
  bool Stopping() const { return stopping_; }

 private:
  void Accept();

  std::function<void(int fd)> handler_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::thread acceptor_;
  std::mutex mutex_;
  std::vector<std::thread> connections_;
};

// What the peer sends until the text appears (included), the peer closes, or timeoutMs passes.
std::string ReadUntil(int fd, const std::string& end, int timeoutMs = 5000);
void SendAll(int fd, const std::string& data);

// Debian's Python, which sees the packaged modules (pyftpdlib, xlrd ...).
constexpr const char* kSystemPython = "/usr/bin/python3";

}  // namespace tarnbeck::test
