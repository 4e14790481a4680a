#pragma once
// The game's command line.
#include <string>

// Reads the options: "--record FILE" records the first game into FILE,
// "--play FILE" plays the recorded run in FILE as the first game. False,
// with a message for the terminal, for anything it cannot take.
bool ReadCommandLine(int argc, const char* const* argv, std::string& error);
