#pragma once
// Limiting numbers to a range, one rule for the whole program.
#include <cstdint>

// value limited to low..high.
int ClampInt(int value, int low, int high);
// value limited to low..high; a value that is not a number becomes low.
float ClampFloat(float value, float low, float high);

// The absolute value, as every number the files keep non-negative is read.
// The most negative number has no positive twin and becomes the largest
// positive one, so a value read is never negative.
std::int32_t AbsoluteValue(std::int32_t v);
