#include "grid/vr_markup.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace tarnbeck {
namespace {

// One word per piece: style letters, a colour, then 'text'; "NL" for a new line and
// "@" alignment column 'text' for placed text.
std::string Describe(const std::vector<TVrMarkupPiece>& pieces) {
  std::string out;
  for (const TVrMarkupPiece& piece : pieces) {
    if (!out.empty()) out += ' ';
    if (piece.Kind == TVrMarkupPiece::kNewLine) {
      out += "NL";
      continue;
    }
    if (piece.Bold) out += 'B';
    if (piece.Italic) out += 'I';
    if (piece.Underline) out += 'U';
    if (piece.Color) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "#%02X%02X%02X", piece.Color->R, piece.Color->G, piece.Color->B);
      out += hex;
    }
    if (piece.Kind == TVrMarkupPiece::kPlacedText)
      out += '@' + std::string(1, piece.Align) + std::to_string(piece.Column);
    out += "'" + piece.Text + "'";
  }
  return out;
}

TEST(VrMarkup, SplitsTextAtItsEscapes) {
  const struct {
    const char* Text;
    char DecimalSeparator;
    const char* Pieces;
  } cases[] = {
      {"plain", '.', "'plain'"},
      {"a\\Bb\\bc", '.', "'a' B'b' 'c'"},
      {"\\I\\Ux\\i\\uy", '.', "IU'x' 'y'"},
      {"\\C00A0FFblue\\C-back", '.', "#00A0FF'blue' 'back'"},
      {"\\C12G456x", '.', "#120000'x'"},  // digits stop at G, all six characters go
      {"\\Cab0000x", '.', "#000000'x'"},  // lower case is not a digit
      {"one\\ntwo", '.', "'one' NL 'two'"},
      {"\\TR12:right\\tafter", '.', "@R12'right' 'after'"},
      {"\\TC999|mid\\t", '.', "@C999'mid'"},
      {"\\B\\TX3:x\\t", '.', "B@L3'x'"},
      {"\\TL1.5:x\\t", '.', "@L0'x'"},           // not a whole number
      {"\\TL1.5:x\\t", ',', "@L1'5:x'"},         // '.' is not the decimal separator: it separates
      {"\\TL99999999999:x\\t", '.', "@L0':x'"},  // ten characters at most, too large a number
      {"\\TRxx", '.', "'Rxx'"},                  // no closing \t: only the escape goes
      {"a\\\\b", '.', "'a\\b'"},
      {"\\Qx", '.', "'\\Qx'"},
      {"a\\", '.', "'a\\'"},
      {"\\C12", '.', ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Describe(ParseMarkup(c.Text, c.DecimalSeparator)), c.Pieces) << c.Text;
}

}  // namespace
}  // namespace tarnbeck
