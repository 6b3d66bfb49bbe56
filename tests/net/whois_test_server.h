// A who-is server of a test: a thread with a listening socket on 127.0.0.1 that records the first
// line each connection sends, answers with a fixed text and closes the connection.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tarnbeck::test {

class TWhoIsTestServer {
 public:
  explicit TWhoIsTestServer(std::string answer);
  ~TWhoIsTestServer();
  TWhoIsTestServer(const TWhoIsTestServer&) = delete;
  TWhoIsTestServer& operator=(const TWhoIsTestServer&) = delete;

  int Port() const { return port_; }
  // What each connection sent, up to and including its CR LF (all of it when none came).
  std::vector<std::string> Received() const;

 private:
  void Serve();

  std::string answer_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::vector<std::string> received_;
  std::thread thread_;
};

}  // namespace tarnbeck::test
