// The wall's call on the framework's fakes (lintel/testing.h), as a door author tests a door:
// the caller's bytes at virtual times, who's online scripted, the folder's files after the call.
#include <lintel/testing.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/door_harness.h"
#include "support/door_sys_fixture.h"
#include "wall_door.h"

namespace {

using fakes::CrLf;
using fakes::SplitCrLf;
using lintel::testing::Result;
using lintel::testing::RunScripted;
using lintel::testing::Script;

// Node 2's DOOR.SYS with every line as the door writes it back, so that only what the call
// changes may differ.
std::vector<std::string> DropLines() {
  std::vector<std::string> lines = fakes::DoorSysLines(
      {{4, "2"}, {10, "JOHN DOE"}, {19, "45"}, {44, "10:00"}}, fakes::UsualCaller());
  for (int n : {7, 8, 9, 38}) lines[n - 1] = "N";
  for (std::string& line : lines)
    if (line.empty()) line = "0";
  return lines;
}

// A BBS's call of node 2 on standard I/O, the wall holding one line.
Script WallCall() {
  Script script;
  script.arguments = {"door.cfg", "/FD"};
  script.files = {{"door.cfg", CrLf({"DOOR.SYS", "Test BBS", "Jane", "Sysop"})},
                  {"DOOR.SYS", CrLf(DropLines())},
                  {"WALL.TXT", "2027-01-01 10:00\tOLD TIMER\tfirst!\n"}};
  return script;
}

lintel::DoorInfo WallInfo(int16_t inactivity_limit = 180) {
  lintel::DoorInfo info;
  info.name = "The Wall";
  info.version = "1.0";
  info.program = "lintel-wall";
  info.inactivity_limit = inactivity_limit;
  return info;
}

Result RunWall(const Script& script, const lintel::DoorInfo& info = WallInfo()) {
  return RunScripted(script, info, [](lintel::Call& call) { wall::RunWall(call); });
}

// The drop file as written back: as read but for line 19, the minutes left, which is the
// call's (45 less the minutes it took, at least `least`).
void ExpectWrittenBack(const Result& result, int least) {
  ASSERT_TRUE(result.files.count("DOOR.SYS"));
  std::vector<std::string> back = SplitCrLf(result.files.at("DOOR.SYS"));
  const std::vector<std::string> expect = DropLines();
  ASSERT_EQ(back.size(), expect.size());
  EXPECT_GE(std::stoi(back[18]), least);
  EXPECT_LE(std::stoi(back[18]), 45);
  back[18] = expect[18];
  EXPECT_EQ(back, expect);
}

TEST(WallScripted, ACallerSeesTheWallAndTheOtherNodeAndAddsALine) {
  Script script = WallCall();
  script.caller = {{5000, "Y\r"}, {9000, "Hello \x1b[31mfrom node 2\r"}};
  lintel::OnlineNode jane;
  jane.node = 3;
  jane.pid = 4242;
  jane.answered = true;
  jane.caller = "JANE\x07 CALLER";  // a control byte in another node's name is never shown
  jane.activity = "reading the wall";
  jane.idle_seconds = 75;
  lintel::OnlineNode busy;
  busy.node = 4;
  script.other_nodes = {jane, busy};

  const Result result = RunWall(script);
  EXPECT_FALSE(result.stalled);
  EXPECT_EQ(result.exit_code, lintel::exit_code::kCallEnded);
  const std::string shown = fakes::WithoutAnsi(result.sent);
  for (const char* text : {"OLD TIMER: first!", "Also on:",
                           "Node 3  JANE CALLER (reading the wall, idle 1:15)", "Node 4  (busy)",
                           "Your line is on the wall."})
    EXPECT_NE(shown.find(text), std::string::npos) << text << "\n" << shown;
  // An escape sequence gives no key: the line holds what was typed without it.
  const std::vector<std::string> wall = SplitCrLf(fakes::LfToCrLf(result.files.at("WALL.TXT")));
  ASSERT_EQ(wall.size(), 2u);
  EXPECT_NE(wall[1].find("\tJOHN DOE\tHello from node 2"), std::string::npos) << wall[1];
  ExpectWrittenBack(result, 44);
  EXPECT_EQ(result.error_log, "");
  EXPECT_LT(result.ended_at_ms, 10000);
}

TEST(WallScripted, ACallerWhoStopsTypingIsPutOutAtTheInactivityLimitInVirtualTime) {
  // The wall's own question waits 120 seconds; the door's limit of 60 comes first.
  const Result result = RunWall(WallCall(), WallInfo(60));
  EXPECT_FALSE(result.stalled);
  EXPECT_EQ(result.exit_code, lintel::exit_code::kCallEnded);
  EXPECT_GE(result.ended_at_ms, 60000);
  EXPECT_LT(result.ended_at_ms, 66000);  // the limit counts from the end of start-up
  EXPECT_NE(fakes::WithoutAnsi(result.sent).find("Nobody else is on just now."),
            std::string::npos);
  ExpectWrittenBack(result, 44);
  EXPECT_EQ(result.files.at("WALL.TXT"), "2027-01-01 10:00\tOLD TIMER\tfirst!\n");
}

TEST(WallScripted, ALocalCallShowsTheWallOnTheSysopsScreen) {
  Script script;
  script.sysop = {{1000, lintel::Key::Char('n')}, {1000, lintel::Key::Char('\r')}};
  const Result result = RunWall(script);
  EXPECT_EQ(result.exit_code, lintel::exit_code::kCallEnded);
  ASSERT_EQ(result.screen.size(), 25u);
  EXPECT_EQ(result.screen[0].rfind("The Wall", 0), 0u) << result.screen[0];
  EXPECT_EQ(result.screen[2].rfind("Nobody has written here yet.", 0), 0u) << result.screen[2];
  EXPECT_EQ(result.sent, "");  // no caller's line
}

}  // namespace
