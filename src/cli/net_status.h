// The download and telnet events on stderr: status lines and messages as lines, the byte count
// redrawn in place on a terminal, the telnet server's text as it comes.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <string>

#include "net/net_observer.h"

namespace tarnbeck::cli {

class TNetStatusPrinter : public TNetObserver {
 public:
  void Status(const std::string& text) override { Line(text); }
  void Error(const std::string& message) override { Line(message); }
  void Bytes(const std::string& text) override {
    if (!terminal_ || text.empty()) return;
    std::fprintf(stderr, "\r\033[K%s", text.c_str());
    std::fflush(stderr);
    drawn_ = true;
  }
  void Terminal(const std::string& text) override {
    EndBytes();
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
  }

 private:
  void Line(const std::string& text) {
    EndBytes();
    std::fprintf(stderr, "%s\n", text.c_str());
  }
  void EndBytes() {
    if (drawn_) std::fprintf(stderr, "\r\033[K");
    drawn_ = false;
  }
  bool terminal_ = isatty(STDERR_FILENO);
  bool drawn_ = false;
};

}  // namespace tarnbeck::cli
