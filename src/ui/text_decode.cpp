/*
 * Converts between stored bytes and shown text. DecodeText picks the encoding for a whole text,
 * DecodeTextAs applies a choice already made, and TextBytes goes back to bytes.
 */
#include "ui/text_decode.h"

#include <QStringDecoder>
#include <algorithm>

namespace tarnbeck {
namespace {

bool IsAscii(std::string_view bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// A leading byte-order mark is a character of the text, not a hint to drop.
QStringDecoder Utf8Decoder() {
  // Stateless makes a sequence cut off at the end count as an error.
  return QStringDecoder(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
}

QByteArrayView View(std::string_view bytes) { return {bytes.data(), static_cast<qsizetype>(bytes.size())}; }

}  // namespace

QString DecodeText(std::string_view bytes) {
  if (IsAscii(bytes)) return QString::fromLatin1(View(bytes));
  QStringDecoder utf8 = Utf8Decoder();
  QString text = utf8.decode(View(bytes));
  // The error flag is valid only after the decoding above. A lone byte E9 fails as UTF-8 and
  // becomes "é".
  return utf8.hasError() ? QString::fromLatin1(View(bytes)) : text;
}

QString DecodeTextAs(std::string_view bytes, bool utf8) {
  if (!utf8) return QString::fromLatin1(View(bytes));
  QStringDecoder decoder = Utf8Decoder();
  return decoder.decode(View(bytes));
}

std::string TextBytes(const QString& shown, const std::string& original) {
  // Unchanged, that "é" is stored as E9 again; edited to "éa" it becomes C3 A9 61.
  return shown == DecodeText(original) ? original : shown.toUtf8().toStdString();
}

}  // namespace tarnbeck
