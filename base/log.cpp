#include "base/log.h"

#include "platform/files.h"

int LogStream = 0;

void LogLine(const std::string& text) {
  if (LogStream) plat::WriteStream(LogStream, text + "\r\n");
}

void CloseLog() {
  plat::CloseStream(LogStream);
  LogStream = 0;
}
