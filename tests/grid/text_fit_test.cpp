/*
 * Covers the two steps that make a table fit a width: FitText shortens one text and marks the cut,
 * FitColumnWidths decides how wide each column may be. Both are run over tables of cases.
 */
#include "grid/text_fit.h"

#include <gtest/gtest.h>

namespace tarnbeck {
namespace {

TEST(TextFit, CutsWithAMarkInTheMiddleOrAtTheEnd) {
  // The mark takes one character of the width. Width 10 leaves 9, split 5 and 4 with the odd one
  // in front; width 1 leaves the mark alone.
  const struct {
    std::string Text;
    size_t Width;
    TCutAt Cut;
    std::string Fitted;
  } cases[] = {
      {"/blog/2026/reading.html", 30, TCutAt::Middle, "/blog/2026/reading.html"},
      {"/blog/2026/reading.html", 23, TCutAt::Middle, "/blog/2026/reading.html"},
      {"/blog/2026/reading.html", 11, TCutAt::Middle, "/blog….html"},
      {"/blog/2026/reading.html", 10, TCutAt::Middle, "/blog…html"},
      {"search phrase here", 8, TCutAt::End, "search …"},
      {"abc", 1, TCutAt::End, "…"},
      {"abc", 0, TCutAt::Middle, ""},
      // Characters, not bytes: a cut never splits a UTF-8 sequence.
      {"\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", 4, TCutAt::Middle, "\xc3\xa9\xc3\xa9…\xc3\xa9"},
      {"\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac", 2, TCutAt::End, "\xe2\x82\xac…"},
  };
  for (const auto& c : cases) {
    const std::string fitted = FitText(c.Text, c.Width, c.Cut);
    EXPECT_EQ(fitted, c.Fitted) << c.Text << " in " << c.Width;
    EXPECT_LE(DisplayWidth(fitted), c.Width) << c.Text;
  }
}

TEST(TextFit, NarrowsTheWidestColumnsDownToTheirLeast) {
  // In the second case the gaps take 4 and the last column 5, which leaves 31 for two columns, 15
  // and 16. No column is widened to its least.
  const struct {
    std::vector<size_t> Widths;
    std::vector<size_t> Least;
    size_t Max;
    std::vector<size_t> Fitted;
  } cases[] = {
      {{50, 5, 8}, {12, 5, 8}, 40, {23, 5, 8}},     // 23 + 5 + 8 and two gaps of 2
      {{30, 30, 5}, {12, 12, 5}, 40, {15, 16, 5}},  // shared, widest first
      {{50, 5, 8}, {12, 5, 8}, 20, {12, 5, 8}},     // the numbers stay whole: wider than asked
      {{50, 5, 8}, {12, 5, 8}, 0, {50, 5, 8}},      // no limit
      {{10, 5}, {12, 5}, 12, {10, 5}},              // already narrower than its least
  };
  for (const auto& c : cases) {
    std::vector<size_t> widths = c.Widths;
    FitColumnWidths(widths, c.Least, 2, c.Max);
    EXPECT_EQ(widths, c.Fitted) << "max " << c.Max;
  }
}

}  // namespace
}  // namespace tarnbeck
