/*
 * Turns fonts, cell formats and texts into the byte layouts that BIFF4, BIFF5 and BIFF8 records
 * expect. A cell format first becomes a layout-free TXfData, and one of the three XF writers then
 * packs its fields into bits. BIFF8 texts are encoded into a TBiff8Text before they are written,
 * because the count and the width flag precede the characters. The functions keep no state and
 * append only record contents; the record id comes from the caller.
 */
#include "grid/xls_records.h"

#include <algorithm>
#include <optional>

#include "base/error.h"

namespace tarnbeck {
namespace {

// Parent 0xFFF in the upper twelve bits, then 5 for locked (1) and style XF (4).
constexpr uint16_t kStyleXf = 0xFFF5;       // locked style XF without a parent
// The sum of the five kUsed bits below; the font bit 0x08 stays clear.
constexpr uint8_t kStyleAttributes = 0xF4;  // format, alignment, border, pattern and protection
constexpr uint8_t kUsedFormat = 0x04;
constexpr uint8_t kUsedAlignment = 0x10;
constexpr uint8_t kUsedBorder = 0x20;
constexpr uint8_t kUsedPattern = 0x40;
constexpr uint8_t kUsedProtection = 0x80;
constexpr uint8_t kThinLine = 1;
constexpr uint8_t kAutomaticColor = 64;
constexpr uint8_t kSolidPattern = 1;
// BIFF4 counts the window's own text and background colours as 24 and 25.
constexpr uint8_t kBiff4WindowText = 24;
constexpr uint8_t kBiff4WindowBackground = 25;

// Horizontal alignment fills bits 0 to 2, wrap bit 3, vertical alignment starts at bit 4: centred
// (2), wrapped and bottom (2) give 0x2A. All three layouts share this byte.
uint32_t AlignmentBits(const TXfData& xf) {
  return xf.HorizAlign | (xf.Wrap ? 0x08u : 0u) | static_cast<uint32_t>(xf.VertAlign) << 4;
}

// The UTF-16 code units of valid UTF-8, or nothing.
std::optional<std::vector<uint16_t>> DecodeUtf8(std::string_view text) {
  std::vector<uint16_t> units;
  units.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<uint8_t>(text[i]);
    int extra = 0;  // continuation bytes after the lead byte
    // A lead byte below 0x80 leaves extra at 0. Bytes 0x80 to 0xC1 and those from 0xF5 cannot
    // start a character and end the decoding.
    if (lead >= 0xC2 && lead < 0xE0)
      extra = 1;
    else if (lead >= 0xE0 && lead < 0xF0)
      extra = 2;
    else if (lead >= 0xF0 && lead < 0xF5)
      extra = 3;
    else if (lead >= 0x80)
      return std::nullopt;
    // The rest of the text, lead byte included, must be longer than extra, or the loop below would
    // read past the end.
    if (text.size() - i <= static_cast<size_t>(extra)) return std::nullopt;
    // The mask keeps the lead byte's payload: 0x1F for one continuation byte, 0x0F for two, 0x07
    // for three.
    uint32_t code = extra == 0 ? lead : lead & (0x3Fu >> extra);
    for (int k = 1; k <= extra; ++k) {
      const auto next = static_cast<uint8_t>(text[i + static_cast<size_t>(k)]);
      if ((next & 0xC0) != 0x80) return std::nullopt;
      code = code << 6 | (next & 0x3Fu);
    }
    // The smallest code that needs each length. It rejects overlong forms: E0 80 80 decodes to 0,
    // which is below 0x800.
    const uint32_t least[] = {0, 0x80, 0x800, 0x10000};
    if (code < least[extra] || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000)) return std::nullopt;
    if (code >= 0x10000) {
      // A code beyond 16 bits becomes a surrogate pair: 0x1F600 less 0x10000 is 0xF600, giving
      // 0xD83D and 0xDE00.
      units.push_back(static_cast<uint16_t>(0xD800 + ((code - 0x10000) >> 10)));
      units.push_back(static_cast<uint16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
    } else {
      units.push_back(static_cast<uint16_t>(code));
    }
    i += static_cast<size_t>(extra) + 1;
  }
  return units;
}

// Gives each Latin-1 byte a zero high byte, low byte first. The braces append two characters as a
// list, so the zero is kept rather than ending a string.
std::string Widened(const std::string& bytes) {
  std::string wide;
  for (const char c : bytes) wide += {c, '\0'};
  return wide;
}

uint8_t UnderlineCode(TExcelUnderline underline) {
  switch (underline) {
    case xulSingle:
      return 1;
    case xulDouble:
      return 2;
    case xulSingleAccount:
      return 33;
    case xulDoubleAccount:
      return 34;
    default:
      return 0;
  }
}

// Everything of a FONT record before the name.
void WriteFontHead(TByteWriter& out, const TExcelFont& font) {
  // The name's length is stored in one byte. BIFF8 counts UTF-16 units, which are at most as many
  // as the UTF-8 bytes, so this check serves both versions.
  if (font.Name.size() > 255) throw TarnbeckError("Font name is too long: " + font.Name.substr(0, 40) + "...");
  // The height is in twentieths of a point: 10 points give 200.
  out.U16(static_cast<uint32_t>(font.Size * 20));
  out.U16((font.Style.Has(xfsItalic) ? 2u : 0u) | (font.Style.Has(xfsStrikeOut) ? 8u : 0u));
  out.U16(static_cast<uint32_t>(ExcelColorIndex(font.Color)));
  // Bold is expressed by the weight, 700 against 400, and not by a style bit above.
  out.U16(font.Style.Has(xfsBold) ? 700 : 400).U16(0);
  out.U8(UnderlineCode(font.Underline)).U8(0).U8(font.Charset).U8(0);
}

}  // namespace

std::vector<TXfData> DefaultXfs() {
  // Entry 15 keeps the defaults of TXfData, which make it a locked cell XF with parent 0.
  std::vector<TXfData> xfs(16);
  for (size_t i = 0; i < 15; ++i) {
    xfs[i].TypeProtection = kStyleXf;
    xfs[i].UsedAttributes = i == 0 ? 0 : kStyleAttributes;
  }
  xfs[1].FontIndex = xfs[2].FontIndex = 1;
  xfs[3].FontIndex = xfs[4].FontIndex = 2;
  return xfs;
}

// Starts from the default cell XF and raises a used-attribute bit for each group in which the
// format departs from its own defaults. The font index is set without such a bit.
TXfData CellFormatXf(const TCellFormat& format, int numberFormat, int fontIndex) {
  TXfData xf;
  if (format.TextFormat != tfGeneral) {
    xf.UsedAttributes |= kUsedFormat;
    xf.FormatIndex = static_cast<uint16_t>(numberFormat);
  }
  xf.FontIndex = static_cast<uint16_t>(fontIndex);
  if (format.CellColor != xcNoColor) {
    xf.UsedAttributes |= kUsedPattern;
    xf.PatternColor = static_cast<uint8_t>(ExcelColorIndex(format.CellColor));
    xf.PatternBackground = kAutomaticColor;  // the default's low bits cleared
    xf.FillPattern = kSolidPattern;
  }
  // TXfData starts at the bottom (2) but a cell format at the top (0), so the alignment is reset
  // before the format's choices are applied.
  xf.HorizAlign = 0;
  xf.Wrap = false;
  xf.VertAlign = 0;
  if (!format.Border.Empty()) {
    xf.UsedAttributes |= kUsedBorder;
    // Writes through references into xf, so sides that are not in the set keep line style 0.
    auto line = [&](TCellBorder side, uint8_t& style, uint8_t& color) {
      if (!format.Border.Has(side)) return;
      style = kThinLine;
      color = kAutomaticColor;
    };
    line(cbLeft, xf.LeftLine, xf.LeftColor);
    line(cbTop, xf.TopLine, xf.TopColor);
    line(cbRight, xf.RightLine, xf.RightColor);
    line(cbBottom, xf.BottomLine, xf.BottomColor);
  }
  if (format.HorizAlignment != chaGeneral) {
    xf.UsedAttributes |= kUsedAlignment;
    // The ordinal is the file's code, chaRight being 3, so reordering the enumeration would change
    // the output. The same goes for the vertical alignment.
    xf.HorizAlign = format.HorizAlignment;
  }
  if (format.VertAlignment != cvaTop) {
    xf.UsedAttributes |= kUsedAlignment;
    xf.VertAlign = format.VertAlignment;
  }
  if (format.WrapText) {
    xf.UsedAttributes |= kUsedAlignment;
    xf.Wrap = true;
  }
  if (!format.Protection.Empty()) {
    xf.UsedAttributes |= kUsedProtection;
    xf.TypeProtection |= (format.Protection.Has(cpLocked) ? 1 : 0) | (format.Protection.Has(cpHidden) ? 2 : 0);
  }
  return xf;
}

std::vector<TXfData> Biff4Xfs() {
  std::vector<TXfData> xfs = DefaultXfs();
  // The five added entries copy style XF 1, including its attribute bits.
  xfs.resize(21, xfs[1]);
  for (TXfData& xf : xfs) {
    xf.FontIndex = 0;  // the file has no FONT records: every XF uses the reader's default font
    // WriteXf4 keeps five bits of a colour, so the usual 64 and 65 would shrink to 0 and 1.
    xf.PatternColor = kBiff4WindowText;
    xf.PatternBackground = kBiff4WindowBackground;
  }
  return xfs;
}

void WriteXf4(TByteWriter& out, const TXfData& xf) {
  out.U8(xf.FontIndex).U8(xf.FormatIndex).U16(xf.TypeProtection);
  out.U8(AlignmentBits(xf)).U8(xf.UsedAttributes);
  // The pattern has the low six bits, its colour starts at bit 6 and the background at bit 11.
  // Colours 24 and 25 without a pattern give 0xCE00.
  out.U16(xf.FillPattern | (xf.PatternColor & 0x1Fu) << 6 | (xf.PatternBackground & 0x1Fu) << 11);
  // One byte a side, in the order top, left, bottom, right: the line style in three bits and the
  // colour in the five above.
  out.U32(xf.TopLine | (xf.TopColor & 0x1Fu) << 3 | uint32_t{xf.LeftLine} << 8 | (xf.LeftColor & 0x1Fu) << 11 |
          uint32_t{xf.BottomLine} << 16 | (xf.BottomColor & 0x1Fu) << 19 | uint32_t{xf.RightLine} << 24 |
          (xf.RightColor & 0x1Fu) << 27);
}

void WriteXf5(TByteWriter& out, const TXfData& xf) {
  out.U16(xf.FontIndex).U16(xf.FormatIndex).U16(xf.TypeProtection);
  out.U16(AlignmentBits(xf) | uint32_t{xf.UsedAttributes} << 8);
  // Colours take seven bits here. A white fill has colour 9, background 64 and pattern 1, which
  // makes 0x12009. The bottom border shares this word; the other three sides are in the next.
  out.U32(xf.PatternColor | uint32_t{xf.PatternBackground} << 7 | uint32_t{xf.FillPattern} << 16 |
          uint32_t{xf.BottomLine} << 22 | uint32_t{xf.BottomColor} << 25);
  out.U32(xf.TopLine | uint32_t{xf.LeftLine} << 3 | uint32_t{xf.RightLine} << 6 | uint32_t{xf.TopColor} << 9 |
          uint32_t{xf.LeftColor} << 16 | uint32_t{xf.RightColor} << 23);
}

void WriteXf8(TByteWriter& out, const TXfData& xf) {
  out.U16(xf.FontIndex).U16(xf.FormatIndex).U16(xf.TypeProtection);
  out.U8(AlignmentBits(xf)).U8(0).U8(0).U8(xf.UsedAttributes);  // rotation and indent 0
  // BIFF8 gives each line style four bits. Thin lines on all sides with colour 64 make 0x20401111.
  out.U32(xf.LeftLine | uint32_t{xf.RightLine} << 4 | uint32_t{xf.TopLine} << 8 | uint32_t{xf.BottomLine} << 12 |
          uint32_t{xf.LeftColor} << 16 | uint32_t{xf.RightColor} << 23);
  out.U32(xf.TopColor | uint32_t{xf.BottomColor} << 7 | uint32_t{xf.FillPattern} << 26);
  out.U16(xf.PatternColor | uint32_t{xf.PatternBackground} << 7);
}

TBiff8Text EncodeBiff8Text(std::string_view text) {
  const std::optional<std::vector<uint16_t>> units = DecodeUtf8(text);
  // One malformed sequence makes the whole text fall back to its raw bytes, one character each.
  if (!units) return {false, static_cast<uint32_t>(text.size()), std::string(text)};
  // A single unit above 0xFF makes the whole text wide. The bytes C3 A9 become the one narrow byte
  // E9, while the euro sign becomes AC 20. A surrogate pair counts as two characters.
  TBiff8Text encoded{std::any_of(units->begin(), units->end(), [](uint16_t unit) { return unit > 0xFF; }),
                     static_cast<uint32_t>(units->size()),
                     {}};
  encoded.Bytes.reserve(units->size() * (encoded.Wide ? 2 : 1));
  for (const uint16_t unit : *units) {
    encoded.Bytes += static_cast<char>(unit & 0xFF);
    if (encoded.Wide) encoded.Bytes += static_cast<char>(unit >> 8);
  }
  return encoded;
}

void WriteBiff8Text(TByteWriter& out, const TBiff8Text& text, int lengthSize) {
  if (lengthSize == 1)
    out.U8(text.Chars);
  else
    out.U16(text.Chars);
  out.U8(text.Wide ? 1 : 0).Bytes(text.Bytes);
}

void WriteFont5(TByteWriter& out, const TExcelFont& font) {
  WriteFontHead(out, font);
  out.U8(static_cast<uint32_t>(font.Name.size())).Bytes(font.Name);
}

void WriteFont8(TByteWriter& out, const TExcelFont& font) {
  WriteFontHead(out, font);
  TBiff8Text name = EncodeBiff8Text(font.Name);
  // Only the bytes double; the character count stays, so "Arial" is 5 characters in 10 bytes.
  if (!name.Wide) name = {true, name.Chars, Widened(name.Bytes)};
  WriteBiff8Text(out, name, 1);
}

}  // namespace tarnbeck
