#pragma once
// Per-address rate limits: each address has a bucket of tokens that refills
// at a steady rate up to a burst size; a request takes one token or is
// turned away.
#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace server {

class RateLimit {
 public:
  using Clock = std::chrono::steady_clock;

  RateLimit(double burst, double perSecond);
  // Takes a token for address at time now; false when none is left.
  bool Take(const std::string& address, Clock::time_point now = Clock::now());
  // Whether Take would find a token, without taking it.
  bool Has(const std::string& address, Clock::time_point now = Clock::now());

 private:
  struct Bucket {
    double tokens;
    Clock::time_point last;
  };
  // The address's bucket refilled up to now; null when the table is full.
  Bucket* Refilled(const std::string& address, Clock::time_point now);
  double burst_;
  double perSecond_;
  std::mutex lock_;
  std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace server
