#include "base/numbers.h"

int ClampInt(int value, int low, int high) {
  if (value > high) value = high;
  if (value < low) value = low;
  return value;
}

float ClampFloat(float value, float low, float high) {
  if (!(value >= low)) return low;
  return value > high ? high : value;
}

std::int32_t AbsoluteValue(std::int32_t v) {
  if (v == INT32_MIN) return INT32_MAX;
  return v < 0 ? -v : v;
}
