#pragma once
// Limiting numbers to a range, and the sines of angles in degrees, one rule
// for the whole program.
#include <cstdint>

// value limited to low..high.
int ClampInt(int value, int low, int high);
// value limited to low..high; a value that is not a number becomes low.
float ClampFloat(float value, float low, float high);

// The absolute value, as every number the files keep non-negative is read.
// The most negative number has no positive twin and becomes the largest
// positive one, so a value read is never negative.
std::int32_t AbsoluteValue(std::int32_t v);

// Sine and cosine of an angle in degrees, as every turning thing on the
// screen counts its angles. The angle is brought into one turn first, so a
// phase that has grown for hours keeps its precision.
float SinDeg(float degrees);
float CosDeg(float degrees);
