#pragma once
// Time as the machine gives it: a wrapping millisecond clock, sleeping and
// the local date and time as text.
#include <cstdint>
#include <string>

namespace plat {

// Milliseconds since an arbitrary start; wraps after about 49 days.
std::uint32_t Millisecs();

// Gives the processor away for at least ms milliseconds.
void SleepMs(int ms);

// Local date as "%d %b %Y" with English month names ("07 Mar 2026"),
// whatever the machine's locale.
std::string LocalDateText();

// Local time as "%H:%M:%S".
std::string LocalTimeText();

}  // namespace plat
