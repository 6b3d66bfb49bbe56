/*
 * Checks dates held as a number of days since 1899-12-30, with the time of day as the fraction,
 * and the texts made from them.
 */
#include "base/date_time.h"

#include <gtest/gtest.h>

#include "base/locale.h"

namespace tarnbeck {
namespace {

TEST(DateTime, EncodesAndDecodesAroundTheEpoch) {
  // Starts at -1 so that the expected 0 proves a value was written.
  double day = -1;
  ASSERT_TRUE(TryEncodeDate(1899, 12, 30, day));
  EXPECT_EQ(day, 0);
  ASSERT_TRUE(TryEncodeDate(2000, 10, 10, day));
  EXPECT_EQ(day, 36809);
  const TDateParts parts = DecodeDate(36809.75);
  EXPECT_EQ(parts.Year, 2000);
  EXPECT_EQ(parts.Month, 10);
  EXPECT_EQ(parts.Day, 10);
  // 0.75 of a day is 18 hours.
  EXPECT_EQ(DecodeTime(36809.75).Hour, 18);
  // Days count from Sunday = 1.
  EXPECT_EQ(DayOfWeek(36809), 3);  // a Tuesday
}

TEST(DateTime, RejectsDatesAndTimesThatDoNotExist) {
  double value = 0;
  EXPECT_FALSE(TryEncodeDate(2001, 2, 29, value));
  // 2000 is a leap year because it divides by 400; 2001 is none.
  EXPECT_TRUE(TryEncodeDate(2000, 2, 29, value));
  EXPECT_FALSE(TryEncodeDate(2000, 13, 1, value));
  EXPECT_FALSE(TryEncodeDate(2000, 1, 0, value));
  EXPECT_FALSE(TryEncodeDate(0, 1, 1, value));
  EXPECT_FALSE(TryEncodeTime(24, 0, 0, 0, value));
  EXPECT_FALSE(TryEncodeTime(0, 60, 0, 0, value));
  EXPECT_FALSE(TryEncodeTime(-1, 0, 0, 0, value));
}

TEST(Locale, DateTimeTextLeavesOutMidnight) {
  const Locale c = Locale::C();
  EXPECT_EQ(DateTimeText(c, 36809), "2000-10-10");
  // Half a day is noon, so the time appears; the whole number above shows the date alone.
  EXPECT_EQ(DateTimeText(c, 36809 + 0.5), "2000-10-10 12:00:00");
  EXPECT_EQ(FormatPattern(c, "%a %d %b %Y", 36809), "Tue 10 Oct 2000");
  EXPECT_EQ(FixedText(Locale{.DecimalSeparator = ','}, 1.5, 2), "1,50");
}

}  // namespace
}  // namespace tarnbeck
