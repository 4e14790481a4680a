#pragma once
// The game's full title as the window, the log and the pause menu show it.
#include <string>

// "#" + GameNumber + " : " + FamilyPrefix + " " + GameTitle, built at start-up.
extern std::string TitleLine;
// That text, from the build's numbers and names.
std::string BuildTitleLine();
// As before start-up: empty.
void ResetTitleLine();
