#include "ui/load_status.h"

#include "ui/text_decode.h"

namespace tarnbeck {

void TLoadStatus::Bind(std::stop_token stop) {
  stop_ = std::move(stop);
  max_ = 0;
  percent_ = -1;
}

void TLoadStatus::Status(const std::string& text) { emit StatusChanged(DecodeText(text)); }

void TLoadStatus::FileText(const std::string& text) { emit FileChanged(DecodeText(text)); }

void TLoadStatus::Warning(const std::string& text) { emit WarningRaised(DecodeText(text)); }

void TLoadStatus::Error(const std::string& message) { emit WarningRaised(DecodeText(message)); }

void TLoadStatus::SetMax(int max) {
  max_ = max;
  emit ProgressChanged(0, max);
}

void TLoadStatus::SetPosition(int position) { emit ProgressChanged(position, max_); }

void TLoadStatus::Progress(int64_t position, int64_t maximum) {
  // Transfers report every few kilobytes: the bar moves by whole percents.
  const int percent = maximum > 0 ? static_cast<int>(position * 100 / maximum) : 0;
  if (percent == percent_) return;
  percent_ = percent;
  emit ProgressChanged(percent, 100);
}

}  // namespace tarnbeck
