// The door directory, the DOOR.SYS and the way to the menu of the end-to-end tests.
#include "e2e/door_run.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "support/door_sys_fixture.h"

namespace e2e {

DoorDirectory::DoorDirectory() {
  const std::string data = std::string(CURALEX_SOURCE_DIR) + "/data/";
  // copy_file throws if a screen is missing, which ends the construction, while a failed database
  // build below is only recorded as a failure: gtest's ASSERT macros return from the function and
  // cannot be used in a constructor.
  for (const char* name : {"cur.ans", "cur.asc"})
    std::filesystem::copy_file(data + name, dir.path() / name);
  const std::string build = std::string(CURALEX_DB_BINARY) + " build " + data + "illnesses.txt " +
                            (dir.path() / "curalex.dat").string();
  EXPECT_EQ(std::system(build.c_str()), 0);
}

std::vector<std::string> DoorSysLines() {
  // The keys are line numbers counted from 1, so "KEPT 34" is index 33 once the file is split.
  return fakes::DoorSysLines(
      {{2, "19200"}, {4, "2"}, {15, "30"}, {18, "3600"}, {33, "KEPT 33"}, {34, "KEPT 34"}},
      fakes::UsualCaller());
}

void Configure(DoorDirectory& d, const std::string& drop) {
  d.Write("door.cfg", fakes::CrLf({drop, "Test BBS", "Jane", "Sysop"}));
}

std::string CharsetProbeAnswer(const std::string& output, bool utf8) {
  const size_t probe = output.rfind(kCharsetProbe);
  // Searches backwards from the probe for the cursor-positioning sequence sent just before it.
  const size_t at = output.rfind("\x1b[", probe == std::string::npos ? 0 : probe);
  if (probe == std::string::npos || at == std::string::npos) return "";
  // Drops the two bytes of ESC [ and the final letter: for "\x1b[5;10H" before the probe, at is 0
  // and probe is 7, leaving the four characters "5;10".
  const std::string position = output.substr(at + 2, probe - at - 3);  // row;column
  const size_t semicolon = position.find(';');
  // From column 10 the answer is column 11 for UTF-8 and 12 otherwise.
  const int column = std::atoi(position.substr(semicolon + 1).c_str()) + (utf8 ? 1 : 2);
  return "\x1b[" + position.substr(0, semicolon) + ";" + std::to_string(column) + "R";
}

namespace {
std::vector<std::string> WithProgram(std::vector<std::string> args) {
  args.insert(args.begin(), CURALEX_BINARY);
  return args;
}
}  // namespace

Caller::Caller(DoorDirectory& dir, Child::Kind kind, std::vector<std::string> args,
               const std::vector<std::string>& env)
    : d(dir), door(kind, dir.dir.path().string(), WithProgram(std::move(args)), env) {}

Caller::Caller(DoorDirectory& dir, Child::Kind kind, const std::string& binary, Child::User user)
    : d(dir),
      door(kind, dir.dir.path().string(), {binary, "door.cfg", "/FD"}, {}, 25, 80, nullptr, user) {}

// A failed ASSERT in ToTheMenu() returns only from that function, so the failure is checked here
// before a key is sent; -1 then stands in for the exit code.
int Caller::CallAndLeave() {
  ToTheMenu();
  if (::testing::Test::HasFatalFailure()) return -1;
  door.Send("e");
  return door.Wait();
}

void ToTheMenu(Child& door, const std::function<void()>& between_prompts, bool utf8) {
  ASSERT_TRUE(door.WaitFor("\x1b[6n")) << door.output();
  door.Send("\x1b[1;1R");
  ASSERT_TRUE(door.WaitFor(kCharsetProbe)) << door.output();
  door.Send(CharsetProbeAnswer(door.output(), utf8));
  ASSERT_TRUE(door.WaitFor("to Continue"));
  // The first Enter is still unsent, so the door stays at its prompt during the callback. A fatal
  // assertion inside the callback leaves only the callback, and the steps below still run.
  if (between_prompts) between_prompts();
  door.Send("\r");
  ASSERT_TRUE(door.WaitFor("MEDICAL REFERENCE DOOR"));
  door.Send("\r");
  ASSERT_TRUE(door.WaitFor("Main Menu"));
}

}  // namespace e2e
