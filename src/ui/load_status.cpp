/*
 * Turns the loader's callbacks into signals, decoding byte texts on the way so that receivers get
 * QStrings.
 */
#include "ui/load_status.h"

#include "ui/text_decode.h"

namespace tarnbeck {

void TLoadStatus::Status(const std::string& text) { emit StatusChanged(DecodeText(text)); }

void TLoadStatus::FileText(const std::string& text) { emit FileChanged(DecodeText(text)); }

void TLoadStatus::Warning(const std::string& text) { emit WarningRaised(DecodeText(text)); }

void TLoadStatus::SetMax(int max) {
  // Kept because later positions arrive without their maximum, while ProgressChanged carries both.
  max_ = max;
  emit ProgressChanged(0, max);
}

void TLoadStatus::SetPosition(int position) { emit ProgressChanged(position, max_); }

}  // namespace tarnbeck
