/*
 * Reads the command line, exiting with code 2 and a message when it fails, then runs the program.
 */
#include <cstdio>
#include <string>

#include "core/command_line.h"
#include "core/startup.h"

int main(int argc, char** argv) {
  std::string error;
  if (!ReadCommandLine(argc, argv, error)) {
    std::fprintf(stderr, "zorvel: %s\n", error.c_str());
    return 2;
  }
  RunProgram();
  return 0;
}
