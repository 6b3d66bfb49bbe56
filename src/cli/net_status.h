// The download and telnet events on stderr: status lines and messages as lines, the byte count
// redrawn in place on a terminal, the telnet server's text as it comes. Servers' texts reach the
// terminal with their control bytes in visible form.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <stop_token>
#include <string>

#include "base/visible_text.h"
#include "net/net_observer.h"

namespace tarnbeck::cli {

class TNetStatusPrinter : public TNetObserver {
 public:
  // stop: Ctrl-C of the command, which cancels the telnet script or the download at work.
  explicit TNetStatusPrinter(std::stop_token stop) : stop_(std::move(stop)) {}

  bool Cancelled() override { return stop_.stop_requested(); }
  void Status(const std::string& text) override { Line(VisibleText(text)); }
  void Error(const std::string& message) override { Line(VisibleText(message)); }
  void Bytes(const std::string& text) override {
    if (!terminal_ || text.empty()) return;
    std::fprintf(stderr, "\r\033[K%s", VisibleText(text).c_str());
    std::fflush(stderr);
    drawn_ = true;
  }
  void Terminal(const std::string& text) override {
    EndBytes();
    const std::string shown = VisibleText(text, TLineBreaks::Kept);
    std::fwrite(shown.data(), 1, shown.size(), stderr);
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
  std::stop_token stop_;
  bool terminal_ = isatty(STDERR_FILENO);
  bool drawn_ = false;
};

}  // namespace tarnbeck::cli
