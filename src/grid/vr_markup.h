// Marked-up cell texts (kind 11): the escapes split into pieces that a painter draws in order.
//
//   \B \b  \I \i  \U \u   bold, italic, underline on / off
//   \CRRGGBB              text colour (hexadecimal; the six characters are always consumed)
//   \C-                   back to the cell's own colour
//   \n                    new line
//   \T a n s text \t      text at column n (in widths of "x"), a = L, C or R alignment, s any one
//                         separator character; n = 999 means 2 pixels left of the cell's right edge
//   \\                    one backslash
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "grid/vr_format.h"

namespace tarnbeck {

constexpr int kVrMarkupRightEdge = 999;

struct TVrMarkupPiece {
  enum TKind : uint8_t { kText, kNewLine, kPlacedText };
  TKind Kind = kText;
  std::string Text;
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  std::optional<TVrColor> Color;  // none: the colour the cell started with
  char Align = 'L';               // kPlacedText: 'L', 'C' or 'R'
  int Column = 0;                 // kPlacedText: x in widths of "x", or kVrMarkupRightEdge
  friend bool operator==(const TVrMarkupPiece&, const TVrMarkupPiece&) = default;
};

// decimalSeparator: the locale's, which may appear in (and then invalidate) a \T column number.
std::vector<TVrMarkupPiece> ParseMarkup(std::string_view text, char decimalSeparator);

// The text without its escapes, for a reader of plain text: a new line or a placed text is set off
// by a blank.
std::string MarkupPlainText(std::string_view text, char decimalSeparator);

}  // namespace tarnbeck
