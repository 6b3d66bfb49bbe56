// The one exception type of the engine: its message is the text shown to the user.
#pragma once

#include <stdexcept>
#include <string>

namespace tarnbeck {

class TarnbeckError : public std::runtime_error {
 public:
  explicit TarnbeckError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace tarnbeck
