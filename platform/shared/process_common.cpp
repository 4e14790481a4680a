#include <malloc.h>

#if defined(__SANITIZE_ADDRESS__)
#define SANITIZED_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SANITIZED_ALLOCATOR 1
#endif
#endif
#ifndef SANITIZED_ALLOCATOR
#define SANITIZED_ALLOCATOR 0
#endif
#if SANITIZED_ALLOCATOR
#include <sanitizer/allocator_interface.h>
#endif

#include <cstdio>
#include <ctime>

#include "platform/clock.h"
#include "platform/process.h"

namespace plat {

namespace {
constexpr const char* MonthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::tm LocalNow() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  return tm;
}
}  // namespace

// Month names come from our own table so the text is English whatever the
// machine's locale is.
std::string LocalDateText() {
  std::tm tm = LocalNow();
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d %s %04d", tm.tm_mday, MonthNames[tm.tm_mon % 12],
                tm.tm_year + 1900);
  return buf;
}

std::string LocalTimeText() {
  std::tm tm = LocalNow();
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
  return buf;
}

std::uint64_t AllocatedBytes() {
#if SANITIZED_ALLOCATOR
  // AddressSanitizer keeps its own heap, which glibc's figures do not see.
  return __sanitizer_get_current_allocated_bytes();
#else
  struct mallinfo2 mi = mallinfo2();
  return static_cast<std::uint64_t>(mi.uordblks) + static_cast<std::uint64_t>(mi.hblkhd);
#endif
}

}  // namespace plat
