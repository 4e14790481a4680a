#include "platform/random.h"

#include <cmath>

namespace plat {

namespace {
// A small multiply-with-carry style generator (xorshift32 over a seed
// mixed with splitmix): fast, reproducible across machines, good enough
// for games.
std::int32_t Seed = 0x2545F491;
std::uint32_t StateWord = 0x9E3779B9u;

std::uint32_t Mix(std::uint32_t x) {
  x += 0x9E3779B9u;
  x = (x ^ (x >> 16)) * 0x85EBCA6Bu;
  x = (x ^ (x >> 13)) * 0xC2B2AE35u;
  x ^= x >> 16;
  return x ? x : 0x6D2B79F5u;
}

std::uint32_t Next() {
  std::uint32_t x = StateWord;
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  StateWord = x;
  return x;
}
}  // namespace

void SeedRnd(std::int32_t seed) {
  Seed = seed;
  StateWord = Mix(static_cast<std::uint32_t>(seed));
}

std::int32_t RndSeed() { return Seed; }

int RandInt(int lo, int hi) {
  if (lo > hi) {
    int t = lo;
    lo = hi;
    hi = t;
  }
  std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo) + 1;
  return static_cast<int>(lo + static_cast<std::int64_t>(Next() % span));
}

double RandFloat(double lo, double hi) {
  double unit = (Next() >> 8) * (1.0 / 16777216.0);  // [0, 1)
  double v = lo + (hi - lo) * unit;
  return (v >= hi && hi > lo) ? std::nextafter(hi, lo) : v;
}

}  // namespace plat
