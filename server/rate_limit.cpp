#include "server/rate_limit.h"

#include <algorithm>

namespace server {

namespace {
// Past this many addresses the full buckets (those idle long enough to have
// refilled) are forgotten, so that many addresses cannot grow the table for
// ever.
constexpr std::size_t MaxAddresses = 65536;
}  // namespace

RateLimit::RateLimit(double burst, double perSecond) : burst_(burst), perSecond_(perSecond) {}

RateLimit::Bucket* RateLimit::Refilled(const std::string& address, Clock::time_point now) {
  if (buckets_.size() >= MaxAddresses) {
    for (auto it = buckets_.begin(); it != buckets_.end();) {
      double idle = std::chrono::duration<double>(now - it->second.last).count();
      if (it->second.tokens + idle * perSecond_ >= burst_) it = buckets_.erase(it);
      else ++it;
    }
    // Still full: every address is busy. Refuse newcomers rather than grow.
    if (buckets_.size() >= MaxAddresses && !buckets_.count(address)) return nullptr;
  }
  auto [it, added] = buckets_.try_emplace(address, Bucket{burst_, now});
  Bucket& b = it->second;
  if (!added) {
    double elapsed = std::chrono::duration<double>(now - b.last).count();
    if (elapsed > 0) b.tokens = std::min(burst_, b.tokens + elapsed * perSecond_);
    b.last = std::max(b.last, now);
  }
  return &b;
}

bool RateLimit::Take(const std::string& address, Clock::time_point now) {
  std::lock_guard<std::mutex> hold(lock_);
  Bucket* b = Refilled(address, now);
  if (!b || b->tokens < 1.0) return false;
  b->tokens -= 1.0;
  return true;
}

bool RateLimit::Has(const std::string& address, Clock::time_point now) {
  std::lock_guard<std::mutex> hold(lock_);
  Bucket* b = Refilled(address, now);
  return b && b->tokens >= 1.0;
}

}  // namespace server
