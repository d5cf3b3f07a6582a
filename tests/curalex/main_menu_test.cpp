// The whole call through the application: start-up, the main menu and its keys.
#include <gtest/gtest.h>

#include "curalex/application.h"
#include "support/door_harness.h"
#include "support/records.h"

namespace {

using fakes::CrLf;

// A caller on the BBS's connection with a DOOR.SYS, ANSI terminal, keys after start-up.
struct Call : ::testing::Test {
  fakes::DoorHarness h{"door.cfg /FD"};
  curalex::Application app{h.door};
  static constexpr int64_t kAfterStart = 10'000;
  void SetUp() override {
    h.Write("door.cfg", CrLf({"DOOR.SYS", "Test BBS", "Jane", "Sysop"}));
    std::vector<std::string> lines(52, "");
    lines[0] = "COM1:";
    lines[1] = "2400";
    lines[5] = "Y";
    lines[9] = "JOHN DOE";
    lines[18] = "45";
    lines[19] = "GR";
    h.Write("DOOR.SYS", CrLf(lines));
    fakes::WriteRecords(h.Path("curalex.dat"), {fakes::MakeRecord("ONE")});
    h.transports.line().answers_ansi = true;
  }
  // The caller's keys: Enter at the disclaimer and the title, then these.
  std::string Run(const std::string& keys) {
    h.Caller("\r\r" + keys, kAfterStart);
    EXPECT_EQ(fakes::ExitCode([&] { app.Run(); }), 0);
    return fakes::WithoutAnsi(h.TakeSent());
  }
  static size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }
};

TEST_F(Call, StartUpToTheMenuAndOutWithE) {
  const std::string text = Run("e");
  EXPECT_NE(text.find("Detecting Graphics.."), std::string::npos);
  EXPECT_NE(text.find(std::string(77, '=')), std::string::npos);
  EXPECT_NE(text.find("This program is intended for ENTERTAINMENT PURPOSES ONLY!"), std::string::npos);
  EXPECT_NE(text.find("File not found!"), std::string::npos);  // no title screen in this directory
  EXPECT_NE(text.find("Diagnose Illness"), std::string::npos);
  EXPECT_NE(text.find("Thank you for using Tarnwick's Curalex "), std::string::npos);
  EXPECT_NE(text.find("Please wait while Test BBS reloads."), std::string::npos);
  EXPECT_EQ(h.s().DropFileKind, lintel::DropFileKind::DoorSys);
  EXPECT_NE(h.Read("DOOR.SYS").find("JOHN DOE"), std::string::npos);
}

TEST_F(Call, LightBarWrapsBothWays) {
  Run("[[]]]E");
  EXPECT_EQ(app.MenuSelection, 2);  // 1 -> 5 -> 4 -> 5 -> 1 -> 2, then E
}

TEST_F(Call, EnterOnItemFiveLeavesLikeE) {
  const std::string text = Run("[\r");
  EXPECT_NE(text.find("Thank you for using"), std::string::npos);
}

TEST_F(Call, LowerCaseLettersAndSelectionBackToOneAfterAFeature) {
  const std::string text = Run("]a\r\r\re");
  EXPECT_EQ(Count(text, "Diagnosing Illness"), 2u);  // "a", then Enter on item 1 again
  EXPECT_EQ(text.find("Reading / Scanning"), std::string::npos);
}

TEST_F(Call, CallerCursorLettersAndOtherKeysAreIgnored) {
  const std::string text = Run("HPKMhpkmzE");
  EXPECT_EQ(text.find("Diagnosing"), std::string::npos);
  EXPECT_EQ(text.find("Reading / Scanning"), std::string::npos);
  EXPECT_NE(text.find("Thank you for using"), std::string::npos);
}

TEST_F(Call, TheEditorKeyIsTheSysops) {
  const std::string caller = Run("!fE");
  EXPECT_EQ(caller.find("Medical records in DataBase"), std::string::npos);
}

TEST_F(Call, SysopOpensTheEditorFromTheKeyboard) {
  h.keyboard.Type("!5\r", kAfterStart + 5000);  // once the menu is up
  h.Caller("e", kAfterStart + 9000);
  const std::string text = Run("");
  EXPECT_NE(text.find("There are  1 Medical records in DataBase"), std::string::npos);
}

}  // namespace
