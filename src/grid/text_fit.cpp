/*
 * Measures and cuts UTF-8 text by characters instead of bytes, so that a cut never splits a
 * multi-byte character, and shrinks table columns one character at a time.
 */
#include "grid/text_fit.h"

#include <algorithm>
#include <numeric>

namespace tarnbeck {
namespace {

// Continuation bytes have the bit form 10xxxxxx; other bytes count as the start of a character.
bool StartsCharacter(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }

// The byte offset after the first `count` characters.
size_t HeadBytes(const std::string& text, size_t count) {
  size_t at = 0;
  for (; at < text.size(); ++at) {
    if (StartsCharacter(text[at])) {
      // Stopping at the next start byte, not right after the last one counted, takes in that
      // character's continuation bytes.
      if (count == 0) break;
      --count;
    }
  }
  return at;
}

// The byte offset where the last `count` characters start.
size_t TailStart(const std::string& text, size_t count) {
  size_t at = text.size();
  while (count > 0 && at > 0) {
    --at;
    if (StartsCharacter(text[at])) --count;
  }
  return at;
}

}  // namespace

size_t DisplayWidth(const std::string& text) {
  return static_cast<size_t>(std::count_if(text.begin(), text.end(), StartsCharacter));
}

std::string FitText(const std::string& text, size_t width, TCutAt cut) {
  if (DisplayWidth(text) <= width) return text;
  if (width == 0) return {};
  const size_t kept = width - 1;  // the mark takes one
  if (cut == TCutAt::End) return text.substr(0, HeadBytes(text, kept)) + kCutMark;
  // The start gets the odd character: width 8 keeps 7, four in front and three behind the mark.
  const size_t head = (kept + 1) / 2;
  return text.substr(0, HeadBytes(text, head)) + kCutMark + text.substr(TailStart(text, kept - head));
}

void FitColumnWidths(std::vector<size_t>& widths, const std::vector<size_t>& leastWidths, size_t gap, size_t maxWidth) {
  if (maxWidth == 0 || widths.empty()) return;
  size_t total = std::accumulate(widths.begin(), widths.end(), size_t{0}) + gap * (widths.size() - 1);
  while (total > maxWidth) {
    size_t widest = widths.size();
    // On a tie the leftmost column is cut, so equal columns shrink in turn: 10 and 10 with gap 2
    // and limit 18 end at 8 and 8.
    for (size_t c = 0; c < widths.size(); ++c)
      if (widths[c] > leastWidths[c] && (widest == widths.size() || widths[c] > widths[widest])) widest = c;
    if (widest == widths.size()) return;  // nothing left to cut
    --widths[widest];
    --total;
  }
}

}  // namespace tarnbeck
