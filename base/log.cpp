#include "base/log.h"

#include "platform/files.h"

int LogStream = 0;

void LogLine(const std::string& text) {
  if (LogStream) plat::WriteStream(LogStream, text + "\r\n");
}

// Closing is the log's whole reset: nothing else outlives a run.
void ResetLog() {
  plat::CloseStream(LogStream);
  LogStream = 0;
}

void CloseLog() { ResetLog(); }
