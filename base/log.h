#pragma once
// The debug log "Debug.txt" in Files/, open from start-up to the closing
// screen.
#include <string>

// The log's stream; 0 when it could not be created or is closed.
extern int LogStream;

// Writes one line to the debug log (CR LF ended, one byte per character).
void LogLine(const std::string& text);
// Closes the debug log; later LogLine calls do nothing.
void CloseLog();
// As before start-up: no log open.
void ResetLog();
