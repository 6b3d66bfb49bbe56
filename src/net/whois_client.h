// One who-is query (RFC 3912): the query line sent to a server's TCP port, the answer read until
// the server closes the connection.
#pragma once

#include <atomic>
#include <functional>
#include <string>

namespace tarnbeck {

enum class TWhoIsActivity { DataStarted, DataArrived, DataEnded };

struct TWhoIsOptions {
  int Port = 43;
  int ConnectTimeoutMs = 10000;
  int ReadTimeoutMs = 20000;                     // the longest silence of the server before the answer is complete
  int QueryTimeoutMs = 30000;                    // the longest the whole query may take, connecting included
  std::function<void(TWhoIsActivity)> Activity;  // for an activity light; called on the querying thread
  const std::atomic<bool>* Cancel = nullptr;     // polled while the query waits
};

// Answers are cut at this size; a note on a line of its own then ends the text.
constexpr size_t kMaxWhoIsAnswer = 64 * 1024;

// The server's whole answer, or its first kMaxWhoIsAnswer bytes and the note that it was cut. A query
// holding CR or LF is refused (it would send a second request); failures to find, connect to or read
// from the server, a time-out and a cancel throw TarnbeckError.
std::string WhoIsQuery(const std::string& server, const std::string& query, const TWhoIsOptions& options = {});

}  // namespace tarnbeck
