/*
 * Gives tests servers on the loopback address, either as a child process or inside the test
 * itself. For a child, FreeLocalPort finds a port, TChildProcess starts the program and
 * WaitForTcpPort tells when it accepts connections. TTcpServer instead listens on a port the
 * system picks and runs a handler in a thread for each connection, where ReadUntil and SendAll do
 * the talking.
 */
#include "local_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace tarnbeck::test {
namespace {

// Port 0 asks the system to choose a free one, which getsockname then reports.
sockaddr_in LocalAddress(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

}  // namespace

// The socket is closed before returning so that a server can bind the port. Nothing reserves it,
// so it should be used soon.
int FreeLocalPort(bool udp) {
  const int fd = socket(AF_INET, udp ? SOCK_DGRAM : SOCK_STREAM, 0);
  sockaddr_in address = LocalAddress(0);
  socklen_t length = sizeof address;
  if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    if (fd >= 0) close(fd);
    throw std::runtime_error("no free local port");
  }
  close(fd);
  return ntohs(address.sin_port);
}

bool WaitForTcpPort(int port, int timeoutMs) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (std::chrono::steady_clock::now() < end) {
    // Each try takes a new socket, because the state of one whose connect failed is unspecified. A
    // server under test sees the successful try as a connection that closes at once.
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in address = LocalAddress(port);
    const bool connected = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    if (connected) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

TChildProcess::TChildProcess(const std::vector<std::string>& argv, const std::string& logPath) {
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  // Must follow the opening of descriptor 1, so that stderr joins the same log rather than the
  // parent's stdout.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  // Returns the error number directly. It is kept until the file actions are destroyed, so they
  // are released on failure too.
  const int error = posix_spawnp(&pid_, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) throw std::runtime_error("cannot start " + argv[0]);
}

bool TChildProcess::Running() {
  if (pid_ <= 0) return false;
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) == 0) return true;
  // waitpid has collected the child, and the system may give its number to another process.
  // Forgetting it keeps the destructor from signalling that one.
  pid_ = -1;
  return false;
}

TChildProcess::~TChildProcess() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  int status = 0;
  // Waits without a limit, so the child has to end on SIGTERM.
  waitpid(pid_, &status, 0);
}

TTcpServer::TTcpServer(std::function<void(int fd)> handler) : handler_(std::move(handler)) {
  listener_ = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address = LocalAddress(0);
  socklen_t length = sizeof address;
  if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(listener_, 16) != 0 || getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    throw std::runtime_error("cannot listen on 127.0.0.1");
  port_ = ntohs(address.sin_port);
  // Started last, because the thread uses the listener at once.
  acceptor_ = std::thread([this] { Accept(); });
}

TTcpServer::~TTcpServer() {
  stopping_ = true;
  // The acceptor ends first, so no connection can be added while the others are joined. Handlers
  // must return by themselves, or the destructor waits for them.
  acceptor_.join();
  close(listener_);
  std::lock_guard lock(mutex_);
  for (std::thread& connection : connections_) connection.join();
}

void TTcpServer::Accept() {
  while (!stopping_) {
    pollfd wait{listener_, POLLIN, 0};
    // The 50 ms limit lets the loop notice stopping_ when nobody connects.
    if (poll(&wait, 1, 50) != 1) continue;
    const int fd = accept(listener_, nullptr, nullptr);
    if (fd < 0) continue;
    std::lock_guard lock(mutex_);
    // The descriptor is closed here after the handler returns, so a handler must not close it.
    connections_.emplace_back([this, fd] {
      handler_(fd);
      close(fd);
    });
  }
}

// On timeout, error or a closed connection it returns what has arrived, so callers must check for
// the end mark themselves. Text received after the mark is included.
std::string ReadUntil(int fd, const std::string& end, int timeoutMs) {
  std::string text;
  const auto stop = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (text.find(end) == std::string::npos && std::chrono::steady_clock::now() < stop) {
    pollfd wait{fd, POLLIN, 0};
    if (poll(&wait, 1, 50) != 1) continue;
    char buffer[1024];
    const ssize_t got = recv(fd, buffer, sizeof buffer, 0);
    if (got <= 0) break;
    text.append(buffer, static_cast<size_t>(got));
  }
  return text;
}

void SendAll(int fd, const std::string& data) {
  size_t sent = 0;
  while (sent < data.size()) {
    // send may take just part of the data, hence the loop. MSG_NOSIGNAL turns a closed connection
    // into an error result instead of a SIGPIPE that would end the test program; the rest is then
    // dropped silently.
    const ssize_t n = send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += static_cast<size_t>(n);
  }
}

}  // namespace tarnbeck::test
