#include "grid/vr_markup.h"

#include <algorithm>
#include <climits>

namespace tarnbeck {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// RRGGBB read up to the first character that is not a digit; the digits not read count as 0.
TVrColor ParseColor(std::string_view six) {
  int digits[6] = {};
  for (size_t i = 0; i < six.size() && HexDigit(six[i]) >= 0; ++i) digits[i] = HexDigit(six[i]);
  return {static_cast<uint8_t>(digits[0] * 16 + digits[1]), static_cast<uint8_t>(digits[2] * 16 + digits[3]),
          static_cast<uint8_t>(digits[4] * 16 + digits[5])};
}

// A whole number of at most ten digits; anything else (a decimal separator, an overflow) gives 0.
int ParseColumn(std::string_view digits) {
  int64_t value = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return 0;
    value = value * 10 + (c - '0');
  }
  return value > INT_MAX ? 0 : static_cast<int>(value);
}

// The placed text that follows "\T" at pos: its piece and the position after its closing "\t",
// or false when there is no closing "\t".
bool ParsePlaced(std::string_view text, size_t pos, char decimalSeparator, TVrMarkupPiece& piece, size_t& end) {
  if (pos >= text.size()) return false;
  const char align = text[pos];
  const size_t numberStart = pos + 1;
  size_t numberEnd = numberStart;
  while (numberEnd < text.size() && numberEnd - numberStart < 10 &&
         ((text[numberEnd] >= '0' && text[numberEnd] <= '9') || text[numberEnd] == decimalSeparator))
    ++numberEnd;
  const size_t textStart = numberEnd + 1;  // after the separator
  if (textStart > text.size()) return false;
  const size_t closing = text.find("\\t", textStart);
  if (closing == std::string_view::npos) return false;
  piece.Kind = TVrMarkupPiece::kPlacedText;
  piece.Align = align == 'C' || align == 'R' ? align : 'L';
  piece.Column = ParseColumn(text.substr(numberStart, numberEnd - numberStart));
  piece.Text = std::string(text.substr(textStart, closing - textStart));
  end = closing + 2;
  return true;
}

}  // namespace

std::vector<TVrMarkupPiece> ParseMarkup(std::string_view text, char decimalSeparator) {
  std::vector<TVrMarkupPiece> pieces;
  TVrMarkupPiece style;  // the current style; its Text stays empty
  std::string run;
  const auto flush = [&] {
    if (run.empty()) return;
    pieces.push_back(style);
    pieces.back().Text = std::move(run);
    run.clear();
  };
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      run += text[i++];
      continue;
    }
    const char code = text[i + 1];
    i += 2;
    switch (code) {
      case 'B':
      case 'b':
        flush();
        style.Bold = code == 'B';
        break;
      case 'I':
      case 'i':
        flush();
        style.Italic = code == 'I';
        break;
      case 'U':
      case 'u':
        flush();
        style.Underline = code == 'U';
        break;
      case 'C':
        flush();
        if (i < text.size() && text[i] == '-') {
          style.Color.reset();
          ++i;
        } else {
          style.Color = ParseColor(text.substr(i, 6));
          i = std::min(i + 6, text.size());
        }
        break;
      case 'n':
        flush();
        pieces.push_back(style);
        pieces.back().Kind = TVrMarkupPiece::kNewLine;
        break;
      case 'T': {
        // Without a closing "\t" only the two escape characters are dropped.
        TVrMarkupPiece placed = style;
        size_t end = i;
        if (ParsePlaced(text, i, decimalSeparator, placed, end)) {
          flush();
          pieces.push_back(std::move(placed));
          i = end;
        }
        break;
      }
      case '\\':
        run += '\\';
        break;
      default:  // not an escape: drawn as it stands
        run += '\\';
        run += code;
        break;
    }
  }
  flush();
  return pieces;
}

std::string MarkupPlainText(std::string_view text, char decimalSeparator) {
  std::string plain;
  for (const TVrMarkupPiece& piece : ParseMarkup(text, decimalSeparator)) {
    if (piece.Kind != TVrMarkupPiece::kText && !plain.empty() && plain.back() != ' ') plain += ' ';
    plain += piece.Text;
  }
  return plain;
}

}  // namespace tarnbeck
