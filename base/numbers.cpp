/*
 * Clamping, absolute values, and trigonometry in degrees.
 */
#include "base/numbers.h"

#include <cmath>
#include <numbers>

int ClampInt(int value, int low, int high) {
  if (value > high) value = high;
  if (value < low) value = low;
  return value;
}

float ClampFloat(float value, float low, float high) {
  // A NaN fails this comparison, so it comes back as low.
  if (!(value >= low)) return low;
  return value > high ? high : value;
}

std::int32_t AbsoluteValue(std::int32_t v) {
  // Negating INT32_MIN would overflow, so it maps to INT32_MAX.
  if (v == INT32_MIN) return INT32_MAX;
  return v < 0 ? -v : v;
}

namespace {
// fmod reduces the angle first, e.g. 370 degrees becomes 10, before it is converted to radians.
double Radians(float degrees) { return std::fmod(static_cast<double>(degrees), 360.0) * std::numbers::pi / 180.0; }
}  // namespace

float SinDeg(float degrees) { return static_cast<float>(std::sin(Radians(degrees))); }
float CosDeg(float degrees) { return static_cast<float>(std::cos(Radians(degrees))); }
