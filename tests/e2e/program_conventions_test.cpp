// The three programs follow the command-line conventions a Linux user expects: --help and
// --version on standard output with exit code 0, and a bare start at a terminal that says
// how to use the door at once.
#include <gtest/gtest.h>

#include <chrono>

#include "e2e/child_process.h"
#include "support/door_harness.h"

namespace {

using e2e::Child;

struct Program {
  std::string binary, name, usage;
};

TEST(ProgramConventions, HelpAndVersionOnStandardOutputWithExitZero) {
  const std::vector<Program> programs = {
      {CURALEX_BINARY, "curalex", "Usage: curalex CONFIG"},
      {CURALEX_DB_BINARY, "curalex-db", "Usage: curalex-db build SOURCE"},
      {CURALEX_MONITOR_BINARY, "curalex-monitor", "Usage: curalex-monitor [-C DIR] [NODE]"}};
  fakes::TempDir dir;
  for (const Program& p : programs) {
    Child help(Child::Kind::Daemon, dir.path().string(), {p.binary, "--help"});
    EXPECT_EQ(help.Wait(), 0) << p.name;
    EXPECT_NE(help.output().find(p.usage), std::string::npos) << help.output();
    Child version(Child::Kind::Daemon, dir.path().string(), {p.binary, "--version"});
    EXPECT_EQ(version.Wait(), 0) << p.name;
    EXPECT_EQ(version.output().rfind(p.name + " 1.0.0\nCopyright (C) 2026 the Curalex authors\n"
                                              "License MIT: ",
                                     0),
              0u)
        << version.output();
    EXPECT_EQ(help.error_output() + version.error_output(), "") << p.name;
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));  // no log, no socket folder
}

TEST(ProgramConventions, ABareDoorAtATerminalShowsItsUsageAtOnce) {
  fakes::TempDir dir;
  const auto start = std::chrono::steady_clock::now();
  Child bare(Child::Kind::Pty, dir.path().string(), {CURALEX_BINARY});
  EXPECT_EQ(bare.Wait(), 1);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  EXPECT_NE(bare.output().find("Usage: curalex CONFIG"), std::string::npos) << bare.output();
  EXPECT_NE(bare.output().find("Try 'curalex --help' for more information."), std::string::npos);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));  // no LINTEL.ERR in the current folder
}

}  // namespace
