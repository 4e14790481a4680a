/*
 * Resets all state, then exits with the command line's code or runs the program.
 */
#include "app/command_line.h"
#include "app/reset.h"
#include "app/startup.h"

int main(int argc, char** argv) {
  ResetProgram();
  int code = StartFromCommandLine(argc, argv);
  if (code >= 0) return code;
  RunProgram();
  return 0;
}
