#include "ui/remote_status.h"

#include <QRegularExpression>

#include "ui/text_decode.h"

namespace tarnbeck {

QString MaskSecrets(const QString& text, const std::vector<std::string>& secrets) {
  static const QRegularExpression loginInAddress(QStringLiteral("(://[^/:@\\s]*:)[^@/\\s]+@"));
  const QString stars = QStringLiteral("********");
  QString masked = text;
  masked.replace(loginInAddress, QStringLiteral("\\1") + stars + u'@');
  for (const std::string& secret : secrets)
    if (!secret.empty()) masked.replace(DecodeText(secret), stars);
  return masked;
}

QString TRemoteStatus::Shown(const std::string& text) const { return MaskSecrets(DecodeText(text), secrets_); }

void TRemoteStatus::Bind(std::stop_token stop) {
  stop_ = std::move(stop);
  percent_ = -1;
}

void TRemoteStatus::Status(const std::string& text) { emit StatusChanged(Shown(text)); }

void TRemoteStatus::Bytes(const std::string& text) { emit BytesChanged(Shown(text)); }

void TRemoteStatus::Progress(int64_t position, int64_t maximum) {
  // Transfers report every few kilobytes: the bar moves by whole percents.
  const int percent = maximum > 0 ? static_cast<int>(position * 100 / maximum) : -2;
  if (percent == percent_) return;
  percent_ = percent;
  if (maximum > 0)
    emit ProgressChanged(percent, 100);
  else
    emit ProgressChanged(0, 0);
}

void TRemoteStatus::Terminal(const std::string& text) { emit TerminalText(Shown(text)); }

void TRemoteStatus::Error(const std::string& message) { emit ErrorRaised(Shown(message)); }

}  // namespace tarnbeck
