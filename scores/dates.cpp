#include "scores/dates.h"

#include <cstdlib>

#include "base/text.h"
#include "platform/clock.h"

namespace {

constexpr const char* MonthNames[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                        "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}

std::int64_t FloorMod(std::int64_t a, std::int64_t b) { return a - FloorDiv(a, b) * b; }

std::string Digits(std::int64_t n, int width) {
  return Right(std::string(static_cast<std::size_t>(width), '0') + std::to_string(n), width);
}

}  // namespace

std::int64_t TimestampOf(const std::string& dateText, const std::string& timeText) {
  const std::string date = Upper(dateText);
  std::int64_t year = std::llabs(ParseInt(Cut(date, 8, 4)));
  std::int64_t day = std::llabs(ParseInt(Cut(date, 1, 2)));
  std::int64_t month = 0;
  const std::string name = Cut(date, 4, 3);
  for (int i = 0; i < 12; i++)
    if (name == MonthNames[i]) month = i + 1;
  std::int64_t hour = ParseInt(Cut(timeText, 1, 2));
  std::int64_t minute = ParseInt(Cut(timeText, 4, 2));
  std::int64_t second = ParseInt(Cut(timeText, 7, 2));
  return ((((year * 12 + month) * 31 + day) * 24 + hour) * 60 + minute) * 60 + second;
}

std::int64_t TimestampNow(const std::string& dateText) {
  if (!dateText.empty()) return TimestampOf(dateText, plat::LocalTimeText());
  // The date and the time are read separately; should midnight pass between
  // the two readings, the new day's date is paired with a fresh time so a
  // game ending at midnight is not stamped a day early.
  std::string date = plat::LocalDateText();
  std::string time = plat::LocalTimeText();
  std::string after = plat::LocalDateText();
  if (after != date) {
    date = after;
    time = plat::LocalTimeText();
  }
  return TimestampOf(date, time);
}

std::string DateText(std::int64_t timestamp) {
  // Days since year 0 are Y x 372 + M x 31 + D, and M x 31 + D runs from
  // 32 to 403, so the day count splits without ambiguity.
  std::int64_t days = FloorDiv(timestamp, 86400) - 32;
  std::int64_t year = FloorDiv(days, 372);
  std::int64_t rest = FloorMod(days, 372) + 32;
  std::int64_t month = (rest - 1) / 31;
  std::int64_t day = (rest - 1) % 31 + 1;
  return Digits(day, 2) + "-" + Digits(month, 2) + "-" + Digits(year, 4);
}

std::string TimeText(std::int64_t timestamp) {
  std::int64_t second = FloorMod(timestamp, 60);
  std::int64_t minute = FloorMod(FloorDiv(timestamp, 60), 60);
  std::int64_t hour = FloorMod(FloorDiv(timestamp, 3600), 24);
  return Digits(hour, 2) + ":" + Digits(minute, 2) + ":" + Digits(second, 2);
}
