// A who-is server of a test on 127.0.0.1: records the first line each connection sends, answers with
// a fixed text and closes the connection.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "local_server.h"

namespace tarnbeck::test {

class TWhoIsTestServer {
 public:
  explicit TWhoIsTestServer(std::string answer);

  int Port() const { return server_.Port(); }
  // What each connection sent, up to and including its CR LF (all of it when none came).
  std::vector<std::string> Received() const;

 private:
  std::string answer_;
  mutable std::mutex mutex_;
  std::vector<std::string> received_;
  TTcpServer server_;  // last: it stops before the members its connections use go
};

}  // namespace tarnbeck::test
