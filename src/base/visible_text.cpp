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

// The code point of a well-formed UTF-8 sequence of two or more bytes.
char32_t CodePoint(std::string_view sequence) {
  const unsigned char lead = static_cast<unsigned char>(sequence[0]);
  char32_t code = lead & (0x7F >> sequence.size());
  for (size_t k = 1; k < sequence.size(); ++k) code = code << 6 | (static_cast<unsigned char>(sequence[k]) & 0x3F);
  return code;
}

// Characters a terminal or a spreadsheet obeys instead of showing them: the C1 controls, and the
// bidirectional formatting characters, which reorder the text around them so that it reads as
// something it is not.
bool IsHiddenControl(char32_t code) {
  return (code >= 0x80 && code < kC1End) || code == 0x061C || code == 0x200E || code == 0x200F ||
         (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069);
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
      continue;
    }
    const std::string_view sequence = text.substr(i, length);
    if (IsHiddenControl(CodePoint(sequence)))
      for (const char byte : sequence) AppendVisibleByte(out, static_cast<unsigned char>(byte));
    else
      out.append(sequence);
    i += length;
  }
  return out;
}

}  // namespace tarnbeck
