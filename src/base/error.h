// The one exception type of the engine: its message is the text shown to the user.
#pragma once

#include <stdexcept>
#include <stop_token>
#include <string>

namespace tarnbeck {

class TarnbeckError : public std::runtime_error {
 public:
  explicit TarnbeckError(const std::string& message) : std::runtime_error(message) {}
};

// Work ended because its caller asked it to stop: faces end the operation without an error box.
class TCancelled : public TarnbeckError {
 public:
  TCancelled() : TarnbeckError("Cancelled.") {}
};

inline void ThrowIfStopped(const std::stop_token& stop) {
  if (stop.stop_requested()) throw TCancelled();
}

}  // namespace tarnbeck
