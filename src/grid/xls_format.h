// Cell formats, fonts and colours of the Excel workbook writer, and the number format texts that
// the formats select.
#pragma once

#include <cassert>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/locale.h"

namespace tarnbeck {

// A set of the values of a small enumeration (ordinals below 32).
template <typename Enum>
class TEnumSet {
 public:
  TEnumSet(std::initializer_list<Enum> values = {}) {
    for (const Enum value : values) Include(value);
  }
  bool Has(Enum value) const { return (bits_ >> value & 1) != 0; }
  void Include(Enum value) { bits_ |= 1u << value; }
  void Exclude(Enum value) { bits_ &= ~(1u << value); }
  bool Empty() const { return bits_ == 0; }
  friend bool operator==(const TEnumSet&, const TEnumSet&) = default;

 private:
  uint32_t bits_ = 0;
};

// The 65 colours by ordinal; ExcelColorIndex gives the palette index written for each.
enum TExcelColor : uint8_t {
  xcBlack,
  xc1,
  xc2,
  xc3,
  xc4,
  xc5,
  xc6,
  xc7,
  xc8,
  xc9,
  xc10,
  xc11,
  xc12,
  xc13,
  xc14,
  xc15,
  xc16,
  xc17,
  xc18,
  xc19,
  xc20,
  xc21,
  xc22,
  xc23,
  xc24,
  xc25,
  xc26,
  xc27,
  xc28,
  xc29,
  xc30,
  xc31,
  xc32,
  xc33,
  xc34,
  xc35,
  xc36,
  xc37,
  xc38,
  xcWhite,
  xc40,
  xc41,
  xc42,
  xc43,
  xc44,
  xc45,
  xc46,
  xc47,
  xc48,
  xc49,
  xc50,
  xc51,
  xc52,
  xc53,
  xc54,
  xc55,
  xc56,
  xc57,
  xc58,
  xc59,
  xc60,
  xc61,
  xc62,
  xc63,
  xcNoColor,
};

// Palette index of a colour: xcBlack 8, xcWhite 9, xcNoColor 64 (the window's own colour).
int ExcelColorIndex(TExcelColor color);

enum TExcelFontStyle : uint8_t { xfsBold, xfsItalic, xfsStrikeOut };
using TExcelFontStyles = TEnumSet<TExcelFontStyle>;
enum TExcelUnderline : uint8_t { xulNone, xulSingle, xulDouble, xulSingleAccount, xulDoubleAccount };

struct TExcelFont {
  std::string Name = "Arial";
  int Size = 10;  // points
  TExcelFontStyles Style;
  TExcelUnderline Underline = xulNone;
  TExcelColor Color = xcBlack;
  uint8_t Charset = 0;
  friend bool operator==(const TExcelFont&, const TExcelFont&) = default;
};

// Number formats; see FormatIndexOf for the index each one selects.
enum TTextFormat : uint8_t {
  tfGeneral,
  tf2Dec,          // 0.00
  tf0Dec1000,      // #,##0
  tf2Dec1000,      // #,##0.00
  tfPercent,       // 0.00%
  tfCurrency0Dec,  // the currency format around #,##0
  tfCurrency2Dec,  // the currency format around #,##0.00
  tfDate,          // the locale's short date
  tfTime,          // the locale's short time
  tfText,          // @
  tfUser,          // the cell format's TextFormatUser
};

enum TCellProtect : uint8_t { cpLocked, cpHidden };
using TCellProtection = TEnumSet<TCellProtect>;
enum TCellHorizAlignment : uint8_t { chaGeneral, chaLeft, chaCenter, chaRight, chaFill, chaJustify, chaCenterAcross };
enum TCellVertAlignment : uint8_t { cvaTop, cvaCenter, cvaBottom, cvaJustify };
enum TCellBorder : uint8_t { cbLeft, cbTop, cbRight, cbBottom, cbDiag };
using TCellBorders = TEnumSet<TCellBorder>;

struct TCellFormat {
  std::string Name;
  TExcelFont Font;
  TTextFormat TextFormat = tfGeneral;
  std::string TextFormatUser;  // used with tfUser
  bool WrapText = false;
  TExcelColor CellColor = xcNoColor;
  TCellProtection Protection;
  TCellHorizAlignment HorizAlignment = chaGeneral;
  TCellVertAlignment VertAlignment = cvaTop;
  TCellBorders Border;
};

// The cell formats that cells name by index.
class TCellFormats {
 public:
  // A new format named "Format " followed by its index.
  TCellFormat& Add();
  int Count() const { return static_cast<int>(items_.size()); }
  // index: 0 to Count() - 1.
  TCellFormat& Items(int index) { return *items_[Checked(index)]; }
  const TCellFormat& Items(int index) const { return *items_[Checked(index)]; }
  void Clear() { items_.clear(); }

 private:
  size_t Checked(int index) const {
    assert(index >= 0 && index < Count());
    return static_cast<size_t>(index);
  }

  // Formats are handed out by reference, so they must not move when the list grows.
  std::vector<std::unique_ptr<TCellFormat>> items_;
};

// The user's currency: its symbol and the positive and negative patterns (numbered as in the
// currency settings of the platform: 0 to 3 and 0 to 15).
struct TCurrencyFormat {
  std::string Symbol = "$";
  int PositivePattern = 0;
  int NegativePattern = 1;

  // The symbol of the locale's currency prefix (else its suffix), placed as CurrencyText places it.
  static TCurrencyFormat FromLocale(const Locale& locale);
};

// The number format index of a text format: 0 for tfGeneral, 50 to 58 for the fixed ones and
// 59 + cellFormatIndex for tfUser.
int FormatIndexOf(TTextFormat format, int cellFormatIndex);

// Positive section ";" negative section around the number part "#,##0" or "#,##0.00".
std::string CurrencyFormatText(const TCurrencyFormat& currency, bool twoDecimals);

// An Excel date and time format of a pattern in the Locale's strftime letters.
std::string ExcelDateTimeFormat(std::string_view pattern);

// The short time pattern of a long time pattern: the seconds and the separator before them left out.
std::string ShortTimePattern(std::string_view longTimePattern);

// The format texts of the fixed indexes 50 to 58, in order.
std::vector<std::string> FixedFormatTexts(const Locale& locale, const TCurrencyFormat& currency);

}  // namespace tarnbeck
