#include "base/visible_text.h"

#include "base/utf8.h"

namespace tarnbeck {
namespace {

constexpr unsigned char kC1End = 0xA0;  // U+0080 up to here are the C1 controls

bool IsC0Control(unsigned char c, TLineBreaks lineBreaks) {
  if (c == '\t') return false;
  if ((c == '\r' || c == '\n') && lineBreaks == TLineBreaks::Kept) return false;
  return c < 0x20 || c == 0x7F;
}

}  // namespace

void AppendVisibleByte(std::string& out, unsigned char byte) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += "\\x";
  out += kHex[byte >> 4];
  out += kHex[byte & 0x0F];
}

std::string VisibleText(std::string_view text, TLineBreaks lineBreaks) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      if (IsC0Control(c, lineBreaks))
        AppendVisibleByte(out, c);
      else
        out += static_cast<char>(c);
      ++i;
      continue;
    }
    const size_t length = Utf8SequenceLength(text, i);
    if (length == 0) {
      // A byte of a Latin-1 text.
      if (c < kC1End)
        AppendVisibleByte(out, c);
      else
        out += static_cast<char>(c);
      ++i;
    } else if (c == 0xC2 && static_cast<unsigned char>(text[i + 1]) < kC1End) {
      AppendVisibleByte(out, c);
      AppendVisibleByte(out, static_cast<unsigned char>(text[i + 1]));
      i += 2;
    } else {
      out.append(text.substr(i, length));
      i += length;
    }
  }
  return out;
}

}  // namespace tarnbeck
