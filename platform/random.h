#pragma once
// The one random generator of the program. Every draw goes through it, so a
// seeded run repeats exactly.
#include <cstdint>

namespace plat {

void SeedRnd(std::int32_t seed);
std::int32_t RndSeed();

// An integer in lo..hi inclusive (the bounds may come in either order).
int RandInt(int lo, int hi);

// A float in [lo, hi).
double RandFloat(double lo, double hi);

}  // namespace plat
