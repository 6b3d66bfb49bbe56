/*
 * Fixes the text that a cell of each kind gives, in the stored form of CellText and the on-screen
 * form of CellDisplayText, along with the number, currency and duration formatting. Small helpers
 * build cells from a kind and a value. Texts live in a TVrArena and a cell refers to them there,
 * so the arena has to outlive its cells. Locales are set in the code, which keeps the results
 * independent of the machine.
 */
#include "grid/vr_cell.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "grid/vr_arena.h"

namespace tarnbeck {
namespace {

TVrCell FloatCell(TVrCellKind kind, double value) {
  TVrCell cell(kind, -1);
  cell.Float = value;
  return cell;
}

TVrCell TextCell(TVrCellKind kind, const std::string& text) {
  // Being static, the arena outlives the cells that this function returns and that refer to its
  // texts.
  static TVrArena texts;
  TVrCell cell(kind, -1);
  cell.Text = texts.Keep(text);
  return cell;
}

// Durations are stored in days, so a second is 1/86400.
double Seconds(int seconds) { return seconds / 86400.0; }

TEST(VrDurationText, GivesHoursMinutesAndSecondsWithoutADayLimit) {
  // 1.5 days are 36 hours, with no carry into days. A part of a second below one half is dropped:
  // 59.4 seconds stay 0:00:59.
  const struct {
    double Days;
    const char* Text;
  } cases[] = {
      {1.5, "36:00:00"},
      {Seconds(27 * 3600 + 5 * 60 + 9), "27:05:09"},
      {0, "0:00:00"},
      // Whole seconds that plain float truncation would lose one second of.
      {Seconds(61), "0:01:01"},
      {Seconds(3599), "0:59:59"},
      {Seconds(86399), "23:59:59"},
      {Seconds(59) + 0.4 / 86400, "0:00:59"},
  };
  for (const auto& c : cases) EXPECT_EQ(DurationText(c.Days), c.Text) << c.Days;
}

TEST(VrCellText, AnEmptyViewWithoutDataGivesAnEmptyText) {
  TVrArena texts;
  // This view has a null data pointer. Keeping it must still give a text that counts as set,
  // unlike the default TVrCellText below.
  const TVrCellText text = texts.Keep(std::string_view());
  EXPECT_TRUE(text);
  EXPECT_EQ(text.View(), "");
  EXPECT_FALSE(TVrCellText());
}

TEST(VrCellText, KeptTextsStayWhileTheArenaGrowsWhateverTheirLength) {
  TVrArena texts;
  std::vector<std::pair<std::string, TVrCellText>> kept;
  // Short texts fill blocks one after another; long ones get blocks of their own in between.
  for (size_t i = 0; i < 5000; ++i) {
    // Lengths run from 0 to 49, and every 97th text has 10000 characters or more.
    std::string text(i % 97 == 0 ? 10000 + i : i % 50, static_cast<char>('a' + i % 26));
    // The string is moved away right after this, so the cell has to refer to the arena's own copy.
    const TVrCellText cell = texts.Keep(text);
    kept.emplace_back(std::move(text), cell);
  }
  // Checking waits until all 5000 texts are in, so a block that moved while the arena grew would
  // show.
  for (const auto& [text, cell] : kept) ASSERT_EQ(cell.View(), text);
}

TEST(VrCellText, GivesTheTextFormOfEveryKind) {
  const Locale c = Locale::C();
  TVrCell integer(kVrInteger, -1);
  integer.Integer = -1234567;
  TVrCell checked(kVrCheckBox, -1);
  checked.Checked = 1;
  // Dates count days, with the time as the fraction: .75 is 18:00:00, and a date-time without a
  // fraction leaves the time out. Halves round away from zero, -1234.5 to -1,235, and a value that
  // rounds to zero loses its minus. A kind without a text form, such as the number 9, gives an
  // empty text.
  const struct {
    TVrCell Cell;
    std::string Text;
  } cases[] = {
      {std::move(integer), "-1234567"},
      {FloatCell(kVrFloat, 1234.5), "1234.5"},
      {FloatCell(kVrFloat, 1.0 / 3), "0.333333333333333"},
      {FloatCell(kVrNumber2, 1234567.125), "1,234,567.13"},
      {FloatCell(kVrNumber2, 1.005), "1.01"},  // rounded as written, not as binary holds it
      {FloatCell(kVrNumber2, -0.001), "0.00"},
      {FloatCell(kVrNumber2Alt, 999.999), "1,000.00"},
      {FloatCell(kVrNumber0, -1234.5), "-1,235"},
      {FloatCell(kVrCurrency, 1234.5), "$1,234.50"},
      {FloatCell(kVrCurrency, -2), "-$2.00"},
      {FloatCell(kVrPercent, 12.5), "1,250.00%"},
      {FloatCell(kVrPercent, 0.12345), "12.35%"},
      {TextCell(kVrText, "abc"), "abc"},
      {TextCell(kVrText, ""), ""},
      {TextCell(kVrText, std::string("a\0b", 3)), std::string("a\0b", 3)},
      {TextCell(kVrText, std::string(300, 'x') + "/end"), std::string(300, 'x') + "/end"},
      {TextCell(kVrMarkup, "\\Bbold"), "\\Bbold"},
      {TVrCell(kVrText, -1), ""},
      {FloatCell(kVrDate, 36809.75), "2000-10-10"},
      {FloatCell(kVrTime, 36809.75), "18:00:00"},
      {FloatCell(kVrDuration, 1.5), "36:00:00"},
      {FloatCell(kVrDateTime, 36809), "2000-10-10"},
      {FloatCell(kVrDateTime, 36809.5), "2000-10-10 12:00:00"},
      {std::move(checked), "True"},
      {TVrCell(kVrCheckBox, -1), "False"},
      {TVrCell(kVrPointer, -1), "<Pointer>"},
      {TVrCell(kVrObject, -1), "<Object>"},
      {TVrCell(kVrNone, -1), ""},
      {TVrCell(kVrEmpty, -1), ""},
      {TVrCell(static_cast<TVrCellKind>(9), -1), ""},
      {TVrCell(kVrImage, -1), ""},
      {TVrCell(kVrCovered, -1), ""},
  };
  for (const auto& k : cases) EXPECT_EQ(CellText(k.Cell, c), k.Text) << int(k.Cell.Kind);
}

TEST(VrCellText, DisplayFormFollowsPrecisionAndZerosAsBlank) {
  const Locale c = Locale::C();
  // Some kinds differ from CellText: percent has no thousand separators, a date-time drops its
  // seconds, and check boxes and pointers show nothing. Precision -1 leaves each kind its own
  // number of decimals.
  const struct {
    TVrCell Cell;
    int Precision;
    bool ZerosAsBlank;
    const char* Text;
  } cases[] = {
      {TVrCell(kVrInteger, -1), -1, false, "0"},
      {TVrCell(kVrInteger, -1), -1, true, ""},
      {FloatCell(kVrFloat, 2.5), -1, false, "2.5"},
      {FloatCell(kVrFloat, 2.5), 3, false, "2.500"},
      {FloatCell(kVrNumber2, 1234.5), -1, false, "1,234.50"},
      {FloatCell(kVrNumber2, 1234.5), 0, false, "1,235"},
      {FloatCell(kVrNumber2Alt, 1234.5), 1, false, "1,234.5"},
      {FloatCell(kVrNumber0, 1234.5), -1, false, "1,235"},
      {FloatCell(kVrNumber0, 1234.5), 1, false, "1,234.5"},
      {FloatCell(kVrCurrency, 1234.5), 3, false, "$1,235"},  // precision applies to 3, 4, 5, 8 only
      {FloatCell(kVrPercent, 12.345), -1, false, "1234.50%"},
      {FloatCell(kVrDate, 36809.75), -1, false, "2000-10-10"},
      {FloatCell(kVrTime, 36809.75), -1, false, "18:00:00"},
      {FloatCell(kVrDateTime, 36809.75), -1, false, "2000-10-10 18:00"},
      {FloatCell(kVrDuration, 0), -1, false, "0:00:00"},
      {FloatCell(kVrDuration, 0), -1, true, ""},
      {FloatCell(kVrDate, 0), -1, true, ""},
      {FloatCell(kVrPercent, 0), -1, true, ""},
      {FloatCell(kVrNumber2, 0.001), -1, true, "0.00"},  // blank only for exactly 0
      {TextCell(kVrMarkup, "\\Bx"), -1, false, "\\Bx"},
      {TVrCell(kVrCheckBox, -1), -1, false, ""},
      {TVrCell(kVrPointer, -1), -1, false, ""},
  };
  for (const auto& k : cases)
    EXPECT_EQ(CellDisplayText(k.Cell, c, k.Precision, k.ZerosAsBlank), k.Text)
        << int(k.Cell.Kind) << " precision " << k.Precision;
}

TEST(VrNumberText, FollowsTheLocaleSeparatorsAndCurrency) {
  Locale german = Locale::C();
  german.DecimalSeparator = ',';
  german.ThousandSeparator = '.';
  german.CurrencyPrefix = "";
  german.CurrencySuffix = " EUR";
  EXPECT_EQ(NumberText(german, 1234567.891, 2), "1.234.567,89");
  // The minus goes in front of the whole amount and the suffix behind it.
  EXPECT_EQ(CurrencyText(german, -1234.5, 2), "-1.234,50 EUR");
  EXPECT_EQ(GeneralText(german, 0.5), "0,5");
  // A NUL separator turns grouping off; it must not end up in the text as a character.
  german.ThousandSeparator = '\0';
  EXPECT_EQ(NumberText(german, 1234567.0, 0), "1234567");
}

TEST(VrNumberText, HandlesMagnitudesAndNonFiniteValues) {
  const Locale c = Locale::C();
  const double inf = std::numeric_limits<double>::infinity();
  // Rounding may add a digit and with it a separator: 999999.5 becomes 1,000,000. Negative
  // decimals act like 0, and values that are not finite give a word without separators.
  const struct {
    double Value;
    int Decimals;
    const char* Text;
  } cases[] = {
      {1e20, 0, "100,000,000,000,000,000,000"},
      {0.0000123, 2, "0.00"},
      {0.0051, 2, "0.01"},
      {0.996, 2, "1.00"},
      {999999.5, 0, "1,000,000"},
      {123.456, -1, "123"},
      {std::nan(""), 2, "NAN"},
      {inf, 2, "INF"},
      {-inf, 0, "-INF"},
  };
  for (const auto& k : cases) EXPECT_EQ(NumberText(c, k.Value, k.Decimals), k.Text) << k.Value;
}

}  // namespace
}  // namespace tarnbeck
