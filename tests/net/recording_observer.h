// A download/telnet observer that keeps every event for the test to look at.
#pragma once

#include <string>
#include <vector>

#include "net/net_observer.h"

namespace tarnbeck::test {

struct TRecordingObserver : TNetObserver {
  void Status(const std::string& text) override { Statuses.push_back(text); }
  void Bytes(const std::string& text) override { ByteTexts.push_back(text); }
  void Progress(int64_t position, int64_t maximum) override {
    Position = position;
    Maximum = maximum;
  }
  void Terminal(const std::string& text) override { TerminalText += text; }
  void Error(const std::string& message) override { Errors.push_back(message); }
  bool Cancelled() override { return Cancel; }

  // Every text shown, to search for what must never be shown.
  std::string AllTexts() const {
    std::string all = TerminalText;
    for (const auto* list : {&Statuses, &ByteTexts, &Errors})
      for (const std::string& text : *list) all += text + "\n";
    return all;
  }

  std::vector<std::string> Statuses;
  std::vector<std::string> ByteTexts;
  std::vector<std::string> Errors;
  std::string TerminalText;
  int64_t Position = -1;
  int64_t Maximum = -1;
  bool Cancel = false;
};

}  // namespace tarnbeck::test
