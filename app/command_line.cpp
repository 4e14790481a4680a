/*
 * Turns the program's arguments into a CommandLine and acts on it before the game starts.
 * ParseCommandLine is driven by the Options table, which also builds the usage text.
 * StartFromCommandLine then either prints help or the version (exit 0), or prints a mistake with
 * the usage (exit 2). Otherwise it readies any recorded run first and then the data tree,
 * returning -1 to go on.
 */
#include "app/command_line.h"

#include <cstdio>

#include "base/build_info.h"
#include "base/data_folders.h"
#include "game/demo.h"

#ifndef GAME_VERSION
// Used when the build gives no version; VersionText then ends in "0".
#define GAME_VERSION "0"
#endif

namespace {

// One option: its name, the name of its value (nullptr for a switch), the
// help line, and what it does: a switch sets the action, an option with a
// value stores it in its field.
struct OptionSpec {
  const char* name;
  const char* valueName;
  const char* help;
  CommandLine::Action action;
  // Which CommandLine string receives the option's value; nullptr marks a switch, so valueName is
  // only read when this is set.
  std::string CommandLine::*value;
};

constexpr OptionSpec Options[] = {
    {"--help", nullptr, "show this help and exit", CommandLine::Action::Help, nullptr},
    {"--version", nullptr, "show the version and exit", CommandLine::Action::Version, nullptr},
    {"--data", "DIR", "read the game's data from DIR (a Files/ tree)", CommandLine::Action::Run,
     &CommandLine::dataDir},
    {"--record", "FILE", "record the first game into FILE", CommandLine::Action::Run, &CommandLine::recordFile},
    {"--play", "FILE", "play the recorded run in FILE as the first game", CommandLine::Action::Run,
     &CommandLine::playFile},
};

// Starts from a fresh CommandLine, so anything parsed before the mistake is dropped.
CommandLine Failed(const std::string& error) {
  CommandLine cl;
  cl.action = CommandLine::Action::Fail;
  cl.error = error;
  return cl;
}

}  // namespace

// One pass over args, where an option given its value separately uses up the next argument too:
// {"--data", "x"} sets dataDir to "x" and skips to index 2.
CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine cl;
  for (std::size_t i = 0; i < args.size(); i++) {
    std::string name = args[i], value;
    std::size_t eq = name.find('=');
    // Only "--" arguments are split, at the first '=': "--data=a=b" gives value "a=b", while
    // "-d=x" stays whole and fails as unknown.
    bool inlineValue = name.compare(0, 2, "--") == 0 && eq != std::string::npos;
    if (inlineValue) {
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
    }
    const OptionSpec* option = nullptr;
    // Exact names only; no abbreviations are accepted.
    for (const OptionSpec& o : Options)
      if (name == o.name) option = &o;
    if (!option) return Failed("unknown option " + args[i]);
    if (!option->value) {
      if (inlineValue) return Failed(name + " takes no value");
      // The first of --help and --version given wins; either ends the run.
      if (cl.action == CommandLine::Action::Run) cl.action = option->action;
      continue;
    }
    if (!inlineValue) {
      if (i + 1 >= args.size()) return Failed(name + " needs " + option->valueName);
      // Taken as it stands even if it looks like an option: "--data --help" sets dataDir to
      // "--help".
      value = args[++i];
    }
    // Both "--data=" and an empty next argument are refused.
    if (value.empty()) return Failed(name + " needs " + option->valueName);
    // A repeated option keeps its last value.
    cl.*(option->value) = value;
  }
  return cl;
}

// With neither option given, it returns true and leaves error as it was.
bool TakeDemoOptions(const CommandLine& cl, std::string& error) {
  if (!cl.recordFile.empty() && !cl.playFile.empty()) {
    error = "--record and --play cannot be used together";
    return false;
  }
  if (!cl.playFile.empty()) return PlayDemoNext(cl.playFile, error);
  if (!cl.recordFile.empty()) return RecordDemoNext(cl.recordFile, error);
  return true;
}

std::string UsageText() {
  std::string text = std::string("Usage: ") + ProgramName + " [OPTION]...\n" + GameTitle +
                     ", a single-screen arcade platform game.\n\nOptions:\n";
  for (const OptionSpec& o : Options) {
    std::string left = std::string("  ") + o.name + (o.valueName ? std::string(" ") + o.valueName : "");
    // Pads the left column to 18 characters so the help texts line up; a longer name keeps its
    // length and just gets the two spaces.
    if (left.size() < 18) left.resize(18, ' ');
    text += left + "  " + o.help + "\n";
  }
  text += "\nSettings are kept in Setup.ini in the data folder, or in the player's\n"
          "data folder (~/.local/share/" +
          std::string(ProgramName) + "/) when the game is installed.\n";
  return text;
}

std::string VersionText() { return std::string(ProgramName) + " (" + GameTitle + ") " + GAME_VERSION + "\n"; }

int StartFromCommandLine(int argc, const char* const* argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; i++) args.emplace_back(argv[i]);
  CommandLine cl = ParseCommandLine(args);
  switch (cl.action) {
    case CommandLine::Action::Help:
      std::fputs(UsageText().c_str(), stdout);
      return 0;
    case CommandLine::Action::Version:
      std::fputs(VersionText().c_str(), stdout);
      return 0;
    case CommandLine::Action::Fail:
      // Exit code 2 marks a usage mistake, as do refused demo options; a data tree problem gives
      // 1.
      std::fprintf(stderr, "%s: %s\n\n%s", ProgramName, cl.error.c_str(), UsageText().c_str());
      return 2;
    case CommandLine::Action::Run:
      break;
  }
  // Read before the data tree is chosen: the file is named from where the
  // program was started.
  std::string error;
  if (!TakeDemoOptions(cl, error)) {
    std::fprintf(stderr, "%s: %s\n", ProgramName, error.c_str());
    return 2;
  }
  std::string problem = ChooseDataTree(cl.dataDir);
  if (!problem.empty()) {
    std::fprintf(stderr, "%s: %s\n", ProgramName, problem.c_str());
    return 1;
  }
  // Tells main to go on and run the program.
  return -1;
}
