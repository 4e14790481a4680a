#pragma once
// Leaving the program: saves, the closing page, and the end of the process.

// Saves the set-up and score files, shows the closing page and ends the
// process with exit code 0. Never returns.
[[noreturn]] void CloseUp();

// F4 held with either Alt key.
bool AltF4Down();

// The end of every frame: Alt+F4 or the window's close button leave through
// CloseUp; otherwise nothing happens.
void CloseUpWhenAsked();
