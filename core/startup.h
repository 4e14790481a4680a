#pragma once
// The program's spine: start-up, the debug log, the clock and the title loop.
#include <cstdint>
#include <string>

// "#" + GameNumber + " : " + FamilyPrefix + " " + GameTitle, built at start-up.
extern std::string TitleLine;
// The debug log, open from start-up to the closing screen; 0 when it could
// not be created.
extern int LogStream;

// The game folder inside Files/, e.g. "214/".
std::string GameFolder();

// Writes one line to the debug log (CR LF ended, one byte per character).
void LogLine(const std::string& text);
// Closes the debug log; later LogLine calls do nothing.
void CloseLog();

// The millisecond clock, wrapping after about 49 days.
std::uint32_t NowMs();

// The entry point: starts up, runs the title loop and ends the program
// through the closing screen. Runs once; a second call does nothing.
void RunProgram();

// The title loop, until Escape asks to quit.
void RunTitleLoop();

// Starts a game from the title screen and comes back when it is over.
void RunGame();

// Puts the start-up state back for tests.
void ResetStartup();
