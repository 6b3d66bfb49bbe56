// The cells of the report grid: their kinds, what they hold and their text forms.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/locale.h"

namespace tarnbeck {

// Cell kinds by number; 9 and unknown numbers behave as kVrEmpty.
enum TVrCellKind : uint8_t {
  kVrNone = 0,
  kVrEmpty = 1,
  kVrInteger = 2,
  kVrFloat = 3,
  kVrNumber2 = 4,  // two decimals
  kVrNumber0 = 5,  // no decimals
  kVrCurrency = 6,
  kVrPercent = 7,     // a fraction, shown times 100
  kVrNumber2Alt = 8,  // the same forms as kVrNumber2
  kVrText = 10,
  kVrMarkup = 11,  // text with escapes, see vr_markup.h
  kVrImage = 12,   // an image index
  kVrDate = 13,
  kVrTime = 14,
  kVrDuration = 15,  // days
  kVrDateTime = 16,
  kVrCheckBox = 17,
  kVrPointer = 18,
  kVrObject = 19,
  kVrCovered = 20,  // not painted: a spanning cell to its left shows through
};

// Kinds whose value is a 64-bit float: 3 to 8 and 13 to 16.
bool IsFloatKind(TVrCellKind kind);
// Kinds that sort as numbers and are right-aligned by default: the float kinds and kVrInteger.
bool IsNumericKind(TVrCellKind kind);
// Kinds whose value is a text: kVrText and kVrMarkup.
inline bool IsTextKind(TVrCellKind kind) { return kind == kVrText || kind == kVrMarkup; }

// A cell's text, kept by its grid's TVrArena: its length in the first four bytes, then the
// characters. Copies share the text; it lives as long as the arena keeps it.
class TVrCellText {
 public:
  TVrCellText() = default;
  explicit operator bool() const { return block_ != nullptr; }
  std::string_view View() const;  // empty when unset

 private:
  friend class TVrArena;
  explicit TVrCellText(const char* block) : block_(block) {}

  const char* block_ = nullptr;
};

// One cell. Builders go through TVrRow, which checks the index and repaints.
struct TVrCell {
  TVrCell() = default;
  TVrCell(TVrCellKind kind, int16_t format) : Format(format), Kind(kind) {}

  int16_t Format = -1;  // index into the grid's formats; -1 none
  TVrCellKind Kind = kVrNone;
  uint8_t Checked = 0;  // kVrCheckBox
  int32_t Integer = 0;  // kVrInteger, kVrImage, kVrPointer, kVrObject
  // A cell holds a float or a text, never both: they share their bytes, so that a cell takes 16.
  // TVrRow writes only the one the cell's kind reads. All bits zero is 0 and an unset text alike.
  union {
    double Float = 0;  // the float kinds; dates count days since 1899-12-30
    TVrCellText Text;  // kVrText, kVrMarkup; unset until set
  };
};
static_assert(sizeof(TVrCell) == 16);

// Hours (not limited to 23), minutes and seconds of a number of days: 1.5 gives "36:00:00".
std::string DurationText(double days);

// The text form: what exports, the text sort, FindRow and chart labels read.
std::string CellText(const TVrCell& cell, const Locale& locale);

// The display form the list view paints. precision is the cell format's Precision (-1 none).
// Kinds painted as images or not at all give an empty text; kVrMarkup gives its raw text.
std::string CellDisplayText(const TVrCell& cell, const Locale& locale, int precision, bool zerosAsBlank);

}  // namespace tarnbeck
