// The public Call over a door on the fakes: what it tells of the caller and the command line,
// the sysop-key hook, and that its output is the door's own.
#include <gtest/gtest.h>

#include <vector>

#include "lintel/call.h"
#include "support/door_harness.h"

namespace {

using fakes::DoorHarness;

TEST(PublicCall, WhoAndSwitchesCopyWhatTheDoorHolds) {
  DoorHarness h("DOOR.CFG /FD /NODE=4 /QEMM /EMERGENCY=112 /BOGUS");
  h.ConnectCaller(/*ansi=*/true, /*colour=*/false);
  h.s().UserName = "ADA LOVELACE";
  h.s().Alias = "COUNTESS";
  h.s().SecurityLevel = 30;
  h.s().NodeNumber = 4;
  h.s().BbsName = "THE ANALYTICAL";
  lintel::Call call(h.door);
  const lintel::CallerInfo who = call.Who();
  EXPECT_EQ(who.UserName, "ADA LOVELACE");
  EXPECT_EQ(who.Alias, "COUNTESS");
  EXPECT_EQ(who.SecurityLevel, 30);
  EXPECT_EQ(who.NodeNumber, 4);
  EXPECT_EQ(who.BbsName, "THE ANALYTICAL");
  EXPECT_TRUE(who.AnsiEnabled);
  EXPECT_FALSE(who.ColourEnabled);
  EXPECT_FALSE(who.Utf8);
  call.SetColourEnabled(true);
  EXPECT_TRUE(h.s().ColourEnabled);

  const lintel::CommandLineInfo cl = call.Switches();
  EXPECT_EQ(cl.config_path, "DOOR.CFG");
  EXPECT_TRUE(cl.fossil);
  EXPECT_TRUE(cl.qemm);
  EXPECT_EQ(cl.node, "4");
  EXPECT_EQ(cl.emergency_number, "112");
  EXPECT_EQ(cl.unknown, std::vector<std::string>{"/BOGUS"});
  EXPECT_EQ(cl.arguments.size(), 6u);
}

TEST(PublicCall, TheSysopKeyHookSeesKeysFirstAndMayTakeThem) {
  DoorHarness h;
  h.ConnectCaller();
  lintel::Call call(h.door);
  std::vector<lintel::Key> seen;
  call.OnSysopKey([&](lintel::Key k) {
    seen.push_back(k);
    return k == lintel::Key::Up;  // taken: the console does not act on it
  });
  call.SetArrowKeyMode(false);
  call.HandleSysopKey(lintel::Key::Up);
  EXPECT_EQ(h.s().SysopTimeAdjust, 0);
  call.HandleSysopKey(lintel::Key::Down);  // given back: five minutes more
  EXPECT_EQ(h.s().SysopTimeAdjust, 5);
  EXPECT_EQ(seen, (std::vector<lintel::Key>{lintel::Key::Up, lintel::Key::Down}));

  call.OnSysopKey(nullptr);  // no hook: every key is the console's again
  call.HandleSysopKey(lintel::Key::Up);
  EXPECT_EQ(h.s().SysopTimeAdjust, 0);
}

TEST(PublicCall, OutputGoesThroughTheDoor) {
  DoorHarness h;
  h.ConnectCaller();
  lintel::Call call(h.door);
  h.TakeSent();
  call.DisplayText("Hello", {.fg = lintel::Colour::Yellow, .new_line = true});
  const std::string sent = h.TakeSent();
  EXPECT_NE(sent.find("Hello"), std::string::npos);
  EXPECT_EQ(h.Row(1).substr(0, 5), "Hello");
}

}  // namespace
