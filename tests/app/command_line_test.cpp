// The player's command line: what each option does, and that mistakes end
// with the usage on standard error and exit code 2.
#include <gtest/gtest.h>

#include "app/command_line.h"
#include "platform/files.h"
#include "support/sandbox.h"

namespace {

using Action = CommandLine::Action;

// The table pins the parsing rules: a later --data wins, --version outranks --help, and an empty
// value, a short option, an unknown option or a bare word each fails.
TEST(CommandLineTest, OptionsAndMistakes) {
  struct Case {
    std::vector<std::string> args;
    Action action;
    std::string dataDir;
  };
  const Case cases[] = {
      {{}, Action::Run, ""},
      {{"--help"}, Action::Help, ""},
      {{"--version"}, Action::Version, ""},
      {{"--version", "--help"}, Action::Version, ""},
      {{"--data", "/opt/game/Files"}, Action::Run, "/opt/game/Files"},
      {{"--data=/opt/x"}, Action::Run, "/opt/x"},
      {{"--data", "a", "--data", "b"}, Action::Run, "b"},
      {{"--data"}, Action::Fail, ""},
      {{"--data="}, Action::Fail, ""},
      {{"--help=yes"}, Action::Fail, ""},
      {{"--colour"}, Action::Fail, ""},
      {{"-h"}, Action::Fail, ""},
      {{"Files"}, Action::Fail, ""},
      {{"--help", "--bogus"}, Action::Fail, ""},
  };
  for (const Case& c : cases) {
    std::string shown;
    // shown joins the arguments, so a failing expectation names its case.
    for (const std::string& a : c.args) shown += a + " ";
    CommandLine cl = ParseCommandLine(c.args);
    EXPECT_EQ(cl.action, c.action) << shown;
    EXPECT_EQ(cl.dataDir, c.dataDir) << shown;
    // An error message must be present exactly when the action is Fail.
    EXPECT_EQ(cl.error.empty(), c.action != Action::Fail) << shown;
  }
  EXPECT_NE(UsageText().find("--data DIR"), std::string::npos);
}

// Prepends a program name as argv[0], as a real command line would have.
int Start(std::vector<const char*> args) {
  args.insert(args.begin(), "zorvel");
  return StartFromCommandLine(static_cast<int>(args.size()), args.data());
}

TEST(CommandLineTest, WhatEachRunPrintsAndReturns) {
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  EXPECT_EQ(Start({"--help"}), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), UsageText());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

  testing::internal::CaptureStdout();
  EXPECT_EQ(Start({"--version"}), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout().rfind("zorvel (Zorvel Keep) ", 0), 0u);

  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  // An unknown option exits 2, writes nothing to standard output, and puts the message, a blank
  // line and the usage on standard error.
  EXPECT_EQ(Start({"--fullscreen"}), 2);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "zorvel: unknown option --fullscreen\n\n" + UsageText());

  testing::internal::CaptureStderr();
  EXPECT_EQ(Start({"--data", "/no/such/folder"}), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "zorvel: no data folder at /no/such/folder\n");
  // A rejected folder must leave no data folder set.
  EXPECT_EQ(plat::DataFolder(), "");

  Sandbox sb;
  const std::string other = sb.FilesPath("214");
  // An existing folder gives -1 rather than an exit code, and DataFolder then holds it with a
  // trailing slash.
  EXPECT_EQ(Start({"--data", other.c_str()}), -1);
  EXPECT_EQ(plat::DataFolder(), other + "/");
}

}  // namespace
