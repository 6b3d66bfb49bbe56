/*
 * Checks formatting, date and text helpers against fixed inputs and answers. Positions count from
 * 1, and -1 stands for no match. Only the token test carries state from one call to the next,
 * because its string shrinks as tokens are taken off.
 */
#include "core/diverse.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace tarnbeck {
namespace {

using test::At;

TEST(Diverse, FormatByteSize) {
  // The unit is chosen before rounding, so 1048575 stays in kb and prints as 1024.00. Plain bytes
  // round a half to the even number: 2.5 gives 2 and 3.5 gives 4.
  const struct {
    double Bytes;
    const char* Text;
  } cases[] = {{0, "0 bytes"},          {1023, "1023 bytes"},    {2.5, "2 bytes"},     {3.5, "4 bytes"},
               {1024, "1.00 kb"},       {1048575, "1024.00 kb"}, {1048576, "1.00 Mb"}, {1073741823, "1024.00 Mb"},
               {1073741824, "1.00 Gb"}, {5e12, "4656.61 Gb"}};
  for (const auto& c : cases) EXPECT_EQ(FormatByteSize(c.Bytes), c.Text) << c.Bytes;
  EXPECT_EQ(FormatByteSize(1536, Locale{.DecimalSeparator = ','}), "1,50 kb");
}

TEST(Diverse, SafeDivIsZeroWhenTheDivisionFails) {
  EXPECT_EQ(SafeDiv(5, 0), 0);
  EXPECT_EQ(SafeDiv(0, 0), 0);
  EXPECT_EQ(SafeDiv(3, 4), 0.75);
}

TEST(Diverse, WeekNumber) {
  EXPECT_EQ(WeekNumber(At(1999, 1, 1)), 53);  // Friday before the first Thursday
  EXPECT_EQ(WeekNumber(At(1999, 1, 4, 23, 59)), 1);
  EXPECT_EQ(WeekNumber(At(1998, 1, 1)), 1);  // a Thursday
  EXPECT_EQ(WeekNumber(At(1998, 12, 31)), 53);
  // A Monday, the first day of its week: 46 full weeks have passed since Monday 29 December 2025,
  // where week 1 begins.
  EXPECT_EQ(WeekNumber(At(2026, 11, 16)), 47);
}

TEST(Diverse, FindSubString) {
  EXPECT_EQ(FindSubString("b", "abc"), 2);
  EXPECT_EQ(FindSubString("abc", "abc"), 1);
  // An empty pattern is not found in "abc", but it is found at position 1 of an empty text.
  EXPECT_EQ(FindSubString("", "abc"), -1);
  EXPECT_EQ(FindSubString("", ""), 1);
  EXPECT_EQ(FindSubString("abcd", "abc"), -1);
  EXPECT_EQ(FindSubString("C", "abc"), -1);
  EXPECT_EQ(FindSubString("bc", "abcbc"), 2);
}

TEST(Diverse, CharPositions) {
  EXPECT_EQ(CharPos('/', "a/b/c"), 2);
  EXPECT_EQ(CharPos('x', "a/b/c"), -1);
  EXPECT_EQ(CharPosNth('/', 2, "a/b/c"), 4);
  // An ordinal of 0 gives the same answer as 1.
  EXPECT_EQ(CharPosNth('/', 0, "a/b/c"), 2);
  EXPECT_EQ(CharPosNth('/', 3, "a/b/c"), -1);
  EXPECT_EQ(CharPosNthFromEnd('/', 1, "a/b/c"), 4);
  EXPECT_EQ(CharPosNthFromEnd('/', 2, "a/b/c"), 2);
  EXPECT_EQ(CharPosNthFromEnd('/', 3, "a/b/c"), -1);
  EXPECT_EQ(LastCharPos('/', "a/b/c"), 4);
  EXPECT_EQ(LastCharPos('/', ""), -1);
}

TEST(Diverse, SplitTokenWalksASeparatedList) {
  std::string text = "   first    second   ";
  std::string token;
  SplitToken(' ', text, token);
  EXPECT_EQ(token, "first");
  // The rest is written back trimmed at both ends, so the next call starts right on a token.
  EXPECT_EQ(text, "second");
  SplitToken(' ', text, token);
  EXPECT_EQ(token, "second");
  EXPECT_EQ(text, "");

  text = " a , b ,c";
  SplitToken(',', text, token);
  EXPECT_EQ(token, "a");
  // Only the outer blanks of the rest go; the one before the next comma stays.
  EXPECT_EQ(text, "b ,c");
}

}  // namespace
}  // namespace tarnbeck
