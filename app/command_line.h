#pragma once
// The player's command line. The set-up file stays the one configuration:
// options only say where the data is, ask for help or the version, and
// (for demos) what to record or play.
#include <string>
#include <vector>

struct CommandLine {
  enum class Action { Run, Help, Version, Fail };
  Action action = Action::Run;
  // --data DIR: the data tree to use instead of the one found beside the
  // program or under its install prefix.
  std::string dataDir;
  // --record FILE, --play FILE: the first game is recorded into FILE, or
  // plays the recorded run in FILE.
  std::string recordFile;
  std::string playFile;
  // What was wrong, for Fail.
  std::string error;
};

// Reads the arguments after the program's name. Options take their value as
// the next argument or after "=" (--data=DIR).
CommandLine ParseCommandLine(const std::vector<std::string>& args);

// Readies the recorded run the command line asks for: false, with a
// message, when the file to play cannot be read or is damaged, or both
// options were given.
bool TakeDemoOptions(const CommandLine& cl, std::string& error);

// The usage text printed by --help and, on standard error, after a mistake.
std::string UsageText();
// The program's name and version, for --version.
std::string VersionText();

// What main does before the game starts: parses the arguments, prints the
// help, version or a mistake, and finds the data tree. Returns the exit
// code when the program should end at once, or -1 to go on and start.
int StartFromCommandLine(int argc, const char* const* argv);
