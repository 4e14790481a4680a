#pragma once
// Scrambling of score-file lines.

// Builds the default scrambling key from the build constants.
void BuildDefaultKey();
