// The built lintel-wall called as a BBS calls it: two nodes in one door folder, each seeing the
// other online, lines added and the drop file written back; and two nodes adding at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "e2e/child_process.h"
#include "e2e/door_run.h"
#include "support/door_harness.h"
#include "support/door_sys_fixture.h"
#include "wall_text.h"

namespace {

namespace fs = std::filesystem;
using e2e::Child;
using fakes::CrLf;
using fakes::SplitCrLf;

// A door folder with two nodes' drop files (node 2, JOHN DOE; node 3, JANE CALLER), each
// named by its configuration file.
struct WallFolder : ::testing::Test {
  fakes::TempDir dir;
  void SetUp() override {
    for (const auto& [node, name] : {std::pair{2, "JOHN DOE"}, std::pair{3, "JANE CALLER"}}) {
      const fs::path drop = dir.path() / ("node" + std::to_string(node)) / "DOOR.SYS";
      fs::create_directory(drop.parent_path());
      fakes::WriteFile(drop, CrLf(DropLines(node, name)));
      fakes::WriteFile(dir.path() / ("door" + std::to_string(node) + ".cfg"),
                       CrLf({drop.string(), "Test BBS", "Jane", "Sysop"}));
    }
  }
  // Every line as the door writes it back (flags Y/N, numbers, the logon time), so only what
  // the call changed may differ.
  static std::vector<std::string> DropLines(int node, const std::string& name) {
    std::vector<std::string> lines = fakes::DoorSysLines(
        {{4, std::to_string(node)}, {10, name}, {19, "45"}, {44, "10:00"}}, fakes::UsualCaller());
    for (int n : {7, 8, 9, 38}) lines[n - 1] = "N";
    for (std::string& line : lines)
      if (line.empty()) line = "0";
    return lines;
  }
  std::string Drop(int node) const {
    return fakes::ReadFile(dir.path() / ("node" + std::to_string(node)) / "DOOR.SYS");
  }
  // The door called: this tree's, or one built elsewhere (the install check's builds).
  static std::string Binary() {
    const char* other = std::getenv("LINTEL_WALL_UNDER_TEST");
    return other && *other ? other : WALL_BINARY;
  }
  // A BBS's call of node `node` on standard I/O, answered up to the wall's question.
  std::unique_ptr<Child> Call(int node) {
    auto door = std::make_unique<Child>(
        Child::Kind::Pipes, dir.path().string(),
        // A node that is up answers who's online at once; a loaded machine may take its time.
        std::vector<std::string>{Binary(), "door" + std::to_string(node) + ".cfg", "/FD",
                                 "/WHOWAIT=30000"});
    EXPECT_TRUE(door->WaitFor("\x1b[6n")) << door->output();
    door->Send("\x1b[1;1R");
    EXPECT_TRUE(door->WaitFor(e2e::kCharsetProbe)) << door->output();
    door->Send(e2e::CharsetProbeAnswer(door->output(), false));
    EXPECT_TRUE(door->WaitFor("(Y/N)? ")) << door->output();
    return door;
  }
  std::vector<wall::Line> Wall() const {
    std::vector<wall::Line> lines;
    for (const std::string& stored :
         SplitCrLf(fakes::LfToCrLf(fakes::ReadFile(dir.path() / "WALL.TXT"))))
      if (auto line = wall::Parse(stored)) lines.push_back(*line);
    return lines;
  }
};

TEST_F(WallFolder, ACallReadsTheWallSeesTheOtherNodeAddsALineAndWritesBack) {
  fakes::WriteFile(dir.path() / "WALL.TXT", "2027-01-01 10:00\tOLD TIMER\tfirst!\n");
  std::unique_ptr<Child> jane = Call(3);
  std::unique_ptr<Child> john = Call(2);
  ASSERT_FALSE(HasFailure());
  EXPECT_NE(john->output().find("OLD TIMER: "), std::string::npos) << john->output();
  EXPECT_NE(john->output().find("first!"), std::string::npos);
  // However long the calls took to start: idle minutes and seconds.
  EXPECT_TRUE(
      std::regex_search(john->output(), std::regex("Node 3  JANE CALLER \\(reading the wall, idle "
                                                   "[0-9]+:[0-5][0-9]\\)")))
      << john->output();
  EXPECT_EQ(john->output().find("Node 2  "), std::string::npos);  // not itself

  john->Send("Y\r");
  ASSERT_TRUE(john->WaitFor("> ")) << john->output();
  // An escape sequence gives no key; a colour code is kept as the characters it is.
  john->Send("Hello \x1b[31m@X1Ffrom node 2\r");
  ASSERT_TRUE(john->WaitFor("Your line is on the wall.")) << john->output();
  EXPECT_EQ(john->Wait(), 0);
  // Written back as read, the time lines brought up to date.
  std::vector<std::string> expect = DropLines(2, "JOHN DOE");
  std::vector<std::string> back = SplitCrLf(Drop(2));
  ASSERT_EQ(back.size(), expect.size());
  // Line 19, the minutes left, is the call's: 45 less the minutes it took.
  EXPECT_GE(std::stoi(back[18]), 44);
  EXPECT_LE(std::stoi(back[18]), 45);
  back[18] = expect[18];
  EXPECT_EQ(back, expect);

  jane->Send("N\r");
  EXPECT_EQ(jane->Wait(), 0);
  const std::vector<wall::Line> lines = Wall();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].name, "JOHN DOE");
  EXPECT_EQ(lines[1].text, "Hello @X1Ffrom node 2");
}

TEST_F(WallFolder, TwoNodesAddingAtOnceLoseNone) {
  constexpr int kRounds = 6;
  for (int round = 0; round < kRounds; ++round) {
    std::unique_ptr<Child> a = Call(2), b = Call(3);
    ASSERT_FALSE(HasFailure());
    a->Send("Y\r");
    b->Send("Y\r");
    ASSERT_TRUE(a->WaitFor("> ") && b->WaitFor("> "));
    a->Send("from two " + std::to_string(round) + "\r");
    b->Send("from three " + std::to_string(round) + "\r");
    EXPECT_EQ(a->Wait(), 0);
    EXPECT_EQ(b->Wait(), 0);
  }
  std::vector<std::string> texts;
  for (const wall::Line& line : Wall()) texts.push_back(line.text);
  ASSERT_EQ(texts.size(), 2u * kRounds);
  for (int round = 0; round < kRounds; ++round)
    for (const char* who : {"two", "three"})
      EXPECT_EQ(std::count(texts.begin(), texts.end(),
                           std::string("from ") + who + " " + std::to_string(round)),
                1)
          << who << round;
}

}  // namespace
