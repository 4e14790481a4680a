#pragma once
// Where this game's own files live.
#include <string>

// The game folder inside Files/, e.g. "214/".
std::string GameFolder();
