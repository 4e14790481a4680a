#pragma once
// Timestamps of score records: one 64-bit number per local date and time,
// counted in a calendar of twelve 31-day months, so that it sorts by time
// and turns back into the date and time it was made from.
#include <cstdint>
#include <string>

// Y x 32140800 + M x 2678400 + D x 86400 + h x 3600 + m x 60 + s, from a
// date "DD Mon YYYY" and a time "hh:mm:ss". An unknown month counts as 0.
std::int64_t TimestampOf(const std::string& dateText, const std::string& timeText);

// The given date (empty: today) at the current local time.
std::int64_t TimestampNow(const std::string& dateText);

// "DD-MM-YYYY" and "hh:mm:ss" of a timestamp.
std::string DateText(std::int64_t timestamp);
std::string TimeText(std::int64_t timestamp);
