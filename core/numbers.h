#pragma once
// Limiting numbers to a range, one rule for the whole program.

// value limited to low..high.
int ClampInt(int value, int low, int high);
// value limited to low..high; a value that is not a number becomes low.
float ClampFloat(float value, float low, float high);
