// The load's progress as one line on the terminal, redrawn in place.
#pragma once

#include <cstdio>
#include <string>

#include "base/visible_text.h"
#include "core/report_logs.h"

namespace tarnbeck::cli {

class TTerminalProgress : public TLoadObserver, public TProgressSink {
 public:
  void FileText(const std::string& text) override {
    text_ = VisibleText(text);
    Draw(0);
  }
  // The same object serves as the sink, so text and position share one line.
  TProgressSink* Progress() override { return this; }
  void FileDone() override { std::fprintf(stderr, "\r\033[K"); }
  // Kept at 1 or more because Draw divides by it.
  void SetMax(int max) override { max_ = max > 0 ? max : 1; }
  void SetPosition(int position) override { Draw(position); }

 private:
  void Draw(int position) {
    // Clearing to the line's end removes leftovers of a longer text. Position 5 of 25 shows 20%.
    std::fprintf(stderr, "\r\033[K%s %3d%%", text_.c_str(), position * 100 / max_);
    std::fflush(stderr);
  }
  std::string text_;
  int max_ = 25;
};

}  // namespace tarnbeck::cli
