/*
 * Checks the score date codes: TimestampOf turns a "DD Mon YYYY" date and an "hh:mm:ss" time into
 * one count, DateText and TimeText show it back as "DD-MM-YYYY" and "hh:mm:ss", and TimestampNow
 * reads the local clock. The count treats every month as 31 days and every year as 12 such months,
 * so it is not real seconds, yet it still grows with real time.
 */
#include "scores/dates.h"

#include <gtest/gtest.h>

#include "platform/clock.h"

namespace {

struct DateCase {
  const char* date;
  const char* time;
  std::int64_t stamp;
  const char* dateText;
  const char* timeText;
};

// Y x 32140800 + M x 2678400 + D x 86400 + h x 3600 + m x 60 + s.
constexpr std::int64_t Stamp(int y, int mo, int d, int h, int mi, int s) {
  // Example: 01 Feb 2026 00:00:01 minus 31 Jan 2026 12:00:00 is (2 x 2678400 + 86400 + 1) -
  // (2678400 + 31 x 86400 + 43200) = 43201.
  return y * 32140800LL + mo * 2678400LL + d * 86400LL + h * 3600LL + mi * 60LL + s;
}

TEST(Dates, EncodeAndShowAtTheEdges) {
  const DateCase cases[] = {
      {"31 Dec 2025", "23:59:59", Stamp(2025, 12, 31, 23, 59, 59), "31-12-2025", "23:59:59"},
      {"01 Jan 2026", "00:00:00", Stamp(2026, 1, 1, 0, 0, 0), "01-01-2026", "00:00:00"},
      {"31 Jan 2026", "12:00:00", Stamp(2026, 1, 31, 12, 0, 0), "31-01-2026", "12:00:00"},
      {"01 Feb 2026", "00:00:01", Stamp(2026, 2, 1, 0, 0, 1), "01-02-2026", "00:00:01"},
      {"29 Feb 2024", "07:08:09", Stamp(2024, 2, 29, 7, 8, 9), "29-02-2024", "07:08:09"},
      {"30 Jun 1999", "23:59:59", Stamp(1999, 6, 30, 23, 59, 59), "30-06-1999", "23:59:59"},
      {"07 mar 2026", "10:20:30", Stamp(2026, 3, 7, 10, 20, 30), "07-03-2026", "10:20:30"},
      {"01 Jan 0001", "00:00:00", Stamp(1, 1, 1, 0, 0, 0), "01-01-0001", "00:00:00"},
  };
  for (const DateCase& c : cases) {
    std::int64_t t = TimestampOf(c.date, c.time);
    EXPECT_EQ(t, c.stamp) << c.date;
    EXPECT_EQ(DateText(t), c.dateText) << c.date;
    EXPECT_EQ(TimeText(t), c.timeText) << c.date;
  }
  // The constants are the nested base of 12 months, 31 days, 24 hours, 60 minutes and 60 seconds.
  EXPECT_EQ(Stamp(2026, 5, 4, 3, 2, 1), ((((2026LL * 12 + 5) * 31 + 4) * 24 + 3) * 60 + 2) * 60 + 1);
}

TEST(Dates, GrowWithRealTime) {
  const std::pair<const char*, const char*> moments[] = {
      {"30 Dec 2025", "23:59:59"}, {"31 Dec 2025", "00:00:00"}, {"31 Dec 2025", "23:59:59"},
      {"01 Jan 2026", "00:00:00"}, {"31 Jan 2026", "23:59:59"}, {"01 Feb 2026", "00:00:00"},
      {"28 Feb 2026", "23:59:59"}, {"01 Mar 2026", "00:00:00"}, {"30 Apr 2026", "23:59:59"},
      {"01 May 2026", "00:00:00"}, {"01 May 2026", "00:00:01"},
  };
  // Each pair of neighbours crosses a day, month or year end and must strictly increase; from 28
  // Feb to 01 Mar the codes for the days in between go unused.
  for (std::size_t i = 1; i < std::size(moments); i++)
    EXPECT_LT(TimestampOf(moments[i - 1].first, moments[i - 1].second),
              TimestampOf(moments[i].first, moments[i].second))
        << moments[i].first << " " << moments[i].second;
}

TEST(Dates, UnknownMonthCountsAsZero) {
  // An unknown month name contributes nothing, so only the year, day and time count; empty text
  // gives 0.
  EXPECT_EQ(TimestampOf("05 Foo 2026", "00:00:00"), Stamp(2026, 0, 5, 0, 0, 0));
  EXPECT_EQ(TimestampOf("", ""), 0);
}

TEST(Dates, NowUsesTheLocalDateAndTime) {
  std::int64_t before = TimestampOf(plat::LocalDateText(), plat::LocalTimeText());
  // The clock is read just before and just after, so the code must fall between the two readings.
  std::int64_t now = TimestampNow("");
  std::int64_t after = TimestampOf(plat::LocalDateText(), plat::LocalTimeText());
  EXPECT_LE(before, now);
  EXPECT_LE(now, after);
  // A given date keeps the current time.
  std::int64_t earlier = TimestampOf("05 Jun 2026", plat::LocalTimeText());
  std::int64_t given = TimestampNow("05 Jun 2026");
  std::int64_t later = TimestampOf("05 Jun 2026", plat::LocalTimeText());
  EXPECT_EQ(DateText(given), "05-06-2026");
  // Only a midnight between the readings makes later smaller.
  if (earlier <= later) {
    EXPECT_LE(earlier, given);
    EXPECT_LE(given, later);
  }
}

}  // namespace
