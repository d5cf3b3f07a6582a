// The door author's guide's minimal door (docs/lintel.md), built from the guide as it stands
// and called as a BBS calls a stdio door: it greets, asks, answers and writes the drop file back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "e2e/child_process.h"
#include "e2e/door_run.h"
#include "support/door_harness.h"
#include "support/door_sys_fixture.h"

namespace {

using e2e::Child;

// This tree's build, or one made elsewhere (the install check's out-of-tree build).
std::string GuideDoor() {
  const char* other = std::getenv("LINTEL_GUIDE_DOOR_UNDER_TEST");
  return other && *other ? other : GUIDE_DOOR_BINARY;
}

// The door built is the guide's block exactly: nothing in it is taken for a build variable.
TEST(GuideDoor, TheBuiltSourceIsTheGuidesBlockAsWritten) {
  const std::string guide = fakes::ReadFile(std::string(CURALEX_SOURCE_DIR) + "/docs/lintel.md");
  const size_t marker = guide.find("<!-- minimal door:");
  ASSERT_NE(marker, std::string::npos);
  const size_t open = guide.find("```cpp\n", marker);
  ASSERT_NE(open, std::string::npos);
  const size_t start = open + std::string("```cpp\n").size();
  const size_t close = guide.find("```", start);
  ASSERT_NE(close, std::string::npos);
  EXPECT_EQ(fakes::ReadFile(GUIDE_DOOR_SOURCE), guide.substr(start, close - start));
}

TEST(GuideDoor, GreetsAsksAnswersAndWritesTheDropFileBack) {
  fakes::TempDir dir;
  const std::vector<std::string> drop =
      fakes::DoorSysLines({{4, "2"}, {19, "45"}}, fakes::UsualCaller());
  fakes::WriteFile(dir.path() / "DOOR.SYS", fakes::CrLf(drop));
  fakes::WriteFile(dir.path() / "door.cfg",
                   fakes::CrLf({(dir.path() / "DOOR.SYS").string(), "Test BBS", "Jane", "Sysop"}));
  Child door(Child::Kind::Pipes, dir.path().string(), {GuideDoor(), "door.cfg", "/FD"});
  ASSERT_TRUE(door.WaitFor("\x1b[6n")) << door.output();
  door.Send("\x1b[1;1R");
  ASSERT_TRUE(door.WaitFor(e2e::kCharsetProbe)) << door.output();
  door.Send(e2e::CharsetProbeAnswer(door.output(), false));
  ASSERT_TRUE(door.WaitFor("Your favourite colour? ")) << door.output();
  EXPECT_NE(door.output().find("Hello, JOHN!"), std::string::npos) << door.output();
  EXPECT_NE(door.output().find("You have 45 minutes left."), std::string::npos);
  door.Send("blue\r");
  ASSERT_TRUE(door.WaitFor("Nice: blue.")) << door.output();
  ASSERT_TRUE(door.WaitFor("Thank you for using")) << door.output();
  EXPECT_EQ(door.Wait(), 0);
  const std::vector<std::string> back = fakes::SplitCrLf(fakes::ReadFile(dir.path() / "DOOR.SYS"));
  ASSERT_EQ(back.size(), drop.size());
  EXPECT_EQ(back[9], "JOHN DOE");
}

}  // namespace
