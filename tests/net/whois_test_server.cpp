/*
 * Plays a who-is server for tests: a connection's request is recorded under the mutex before the
 * answer is sent, so a finished query already shows in Received().
 */
#include "net/whois_test_server.h"

namespace tarnbeck::test {

TWhoIsTestServer::TWhoIsTestServer(std::string answer)
    : answer_(std::move(answer)), server_([this](int fd) {
        const std::string request = ReadUntil(fd, "\r\n", 2000);
        {
          std::lock_guard lock(mutex_);
          received_.push_back(request);
        }
        SendAll(fd, answer_);
      }) {}

std::vector<std::string> TWhoIsTestServer::Received() const {
  std::lock_guard lock(mutex_);
  return received_;
}

}  // namespace tarnbeck::test
