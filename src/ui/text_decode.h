// Log texts are bytes: the window shows them as UTF-8 when they are valid UTF-8, else as Latin-1.
#pragma once

#include <QString>
#include <string>
#include <string_view>

#include "base/utf8.h"

namespace tarnbeck {

QString DecodeText(std::string_view bytes);
// One piece of a longer text, decoded as the whole text was.
QString DecodeTextAs(std::string_view bytes, bool utf8);
// The bytes to store for a text the user may have edited: one shown unchanged keeps its original
// bytes, an edited one is stored as UTF-8.
std::string TextBytes(const QString& shown, const std::string& original);

}  // namespace tarnbeck
