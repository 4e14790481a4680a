/*
 * Walks the arguments in order, passing each --record or --play file to the demo code; the first
 * failure stops the walk with its message.
 */
#include "core/command_line.h"

#include "game/demo.h"

bool ReadCommandLine(int argc, const char* const* argv, std::string& error) {
  for (int i = 1; i < argc; i++) {
    std::string option = argv[i];
    if (option == "--record" || option == "--play") {
      if (i + 1 >= argc) {
        error = option + " needs a file name";
        return false;
      }
      // Steps past the file name so the loop does not read it as an option.
      std::string file = argv[++i];
      bool ok = option == "--play" ? PlayDemoNext(file, error) : RecordDemoNext(file, error);
      if (!ok) return false;
      continue;
    }
    error = "unknown option " + option;
    return false;
  }
  return true;
}
