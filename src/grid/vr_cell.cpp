/*
 * Turns a cell into text in two ways, choosing by its kind: CellText gives the plain form,
 * CellDisplayText the painted one, which falls back on CellText where both agree. The kind also
 * tells which member of the cell's union may be read, so it is tested before Float or Text is
 * touched.
 */
#include "grid/vr_cell.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "base/date_time.h"

namespace tarnbeck {

// Compares ranges of the enum's numbers, so a renumbered or inserted kind must be checked against
// them.
bool IsFloatKind(TVrCellKind kind) {
  return (kind >= kVrFloat && kind <= kVrNumber2Alt) || (kind >= kVrDate && kind <= kVrDateTime);
}

bool IsNumericKind(TVrCellKind kind) { return kind == kVrInteger || IsFloatKind(kind); }

std::string DurationText(double days) {
  // Whole milliseconds first: truncating the float parts directly turns 61 seconds into 0:01:00.
  const int64_t ms = SpanToMs(days);
  // 61000 ms leave 0 hours, 1 minute and 1 second: "0:01:01".
  const long long hours = ms / 3600000;
  const int minutes = static_cast<int>(ms % 3600000 / 60000);
  const int seconds = static_cast<int>(ms % 60000 / 1000);
  char text[48];
  std::snprintf(text, sizeof text, "%lld:%.2d:%.2d", hours, minutes, seconds);
  return text;
}

std::string_view TVrCellText::View() const {
  if (!block_) return {};
  uint32_t length;
  // The arena places texts without alignment, so the length is copied out instead of read through
  // a uint32_t pointer.
  std::memcpy(&length, block_, sizeof length);
  return {block_ + sizeof length, length};
}

std::string CellText(const TVrCell& cell, const Locale& locale) {
  // Float shares its bytes with Text; for a text cell they hold a pointer, hence the 0.
  const double value = IsFloatKind(cell.Kind) ? cell.Float : 0;
  switch (cell.Kind) {
    case kVrInteger:
      return std::to_string(cell.Integer);
    case kVrFloat:
      return GeneralText(locale, value);
    case kVrNumber2:
    case kVrNumber2Alt:
      return NumberText(locale, value, 2);
    case kVrNumber0:
      return NumberText(locale, value, 0);
    case kVrCurrency:
      return CurrencyText(locale, value, 2);
    case kVrPercent:
      return NumberText(locale, value * 100, 2) + "%";
    case kVrText:
    case kVrMarkup:
      return std::string(cell.Text.View());
    case kVrDate:
      return ShortDateText(locale, value);
    case kVrTime:
      return LongTimeText(locale, value);
    case kVrDuration:
      return DurationText(value);
    case kVrDateTime:
      return DateTimeText(locale, value);
    case kVrCheckBox:
      return cell.Checked != 0 ? "True" : "False";
    case kVrPointer:
      return "<Pointer>";
    case kVrObject:
      return "<Object>";
    default:
      return {};
  }
}

std::string CellDisplayText(const TVrCell& cell, const Locale& locale, int precision, bool zerosAsBlank) {
  // Tests the stored value, not its rounded text: 0.001 is still shown. Dates and durations of
  // exactly 0 turn blank as well.
  if (zerosAsBlank && ((cell.Kind == kVrInteger && cell.Integer == 0) || (IsFloatKind(cell.Kind) && cell.Float == 0)))
    return {};
  const double value = IsFloatKind(cell.Kind) ? cell.Float : 0;
  switch (cell.Kind) {
    case kVrFloat:
      return precision >= 0 ? NumberText(locale, value, precision) : GeneralText(locale, value);
    case kVrNumber2:
    case kVrNumber2Alt:
      return NumberText(locale, value, precision >= 0 ? precision : 2);
    case kVrNumber0:
      return NumberText(locale, value, precision >= 0 ? precision : 0);
    case kVrCurrency:
      // Currency and percent ignore precision; currency is painted without decimals, though its
      // text form has two.
      return CurrencyText(locale, value, 0);
    case kVrPercent:
      return FixedText(locale, value * 100, 2) + "%";
    case kVrDate:
      return ShortDateText(locale, WholeDays(value));
    case kVrDateTime:
      return ShortDateText(locale, value) + " " + FormatPattern(locale, "%H:%M", value);
    case kVrInteger:
    case kVrText:
    case kVrMarkup:
    case kVrTime:
    case kVrDuration:
      return CellText(cell, locale);
    // Check boxes, pointers and objects end here: they have a text form but no display text.
    default:
      return {};
  }
}

}  // namespace tarnbeck
