// What the download and telnet dialogs show, as events: a face (dialog, terminal line) shows them and
// answers whether the user cancelled.
#pragma once

#include <cstdint>
#include <string>

namespace tarnbeck {

class TNetObserver {
 public:
  virtual ~TNetObserver() = default;
  virtual void Status(const std::string& /*text*/) {}  // the status label
  virtual void Bytes(const std::string& /*text*/) {}   // the byte label
  virtual void Progress(int64_t /*position*/, int64_t /*maximum*/) {}
  virtual void Terminal(const std::string& /*text*/) {}  // what the telnet terminal window shows
  virtual void Error(const std::string& /*message*/) {}  // a message box with OK
  virtual bool Cancelled() { return false; }
};

}  // namespace tarnbeck
