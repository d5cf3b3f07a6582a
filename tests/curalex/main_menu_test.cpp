// The whole call through the application: start-up, the main menu and its keys.
#include <gtest/gtest.h>

#include "curalex/application.h"
#include "support/door_harness.h"
#include "support/door_probe.h"
#include "support/door_sys_fixture.h"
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
    h.Write("DOOR.SYS", CrLf(fakes::DoorSysLines({}, fakes::UsualCaller())));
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
  EXPECT_NE(text.find("This program is intended for ENTERTAINMENT PURPOSES ONLY!"),
            std::string::npos);
  EXPECT_NE(text.find("File not found!"), std::string::npos);  // no title screen in this directory
  EXPECT_NE(text.find("Diagnose Illness"), std::string::npos);
  EXPECT_NE(text.find("Thank you for using Tarnwick's Curalex "), std::string::npos);
  EXPECT_NE(text.find("Please wait while Test BBS reloads."), std::string::npos);
  EXPECT_EQ(h.s().DropFileKind, lintel::DropFileKind::DoorSys);
  EXPECT_NE(h.Read("DOOR.SYS").find("JOHN DOE"), std::string::npos);
}

// While the sysop watches, the model of the caller's screen and the sysop's screen hold the
// same rows 1 to 23: at the menu, and in a feature's input after a word wrap and backspaces.
TEST_F(Call, TheCallersScreenAndTheSysopsAgreeWhileTheDisplayIsOn) {
  std::vector<std::string> differences, shown;
  auto compare = [&](const std::string& where) {
    std::string rows;
    for (int row = 1; row <= 23; ++row)
      rows += lintel::DoorProbe(h.door).caller_screen().RowText(row) + "\n";
    shown.push_back(rows);
    for (int row = 1; row <= 23; ++row)
      for (int column = 1; column <= 80; ++column)
        if (!(h.screen.At(row, column) ==
              lintel::DoorProbe(h.door).caller_screen().At(row, column)))
          differences.push_back(where + " " + std::to_string(row) + "," + std::to_string(column));
  };
  const platform::Key f1 = platform::Key::F1;  // no sysop function
  h.keyboard.Press(f1, 20'000);
  h.keyboard.Then([&] { compare("menu"); });
  h.Caller("a" + std::string(70, 'x') + " " + std::string(12, 'y') + "\b\b\b", 30'000);
  h.keyboard.Press(f1, 40'000);
  h.keyboard.Then([&] { compare("input"); });
  h.Caller("\r\r\r\re", 50'000);
  Run("");
  EXPECT_EQ(differences, std::vector<std::string>{});
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_NE(shown[0].find("Diagnose Illness"), std::string::npos) << shown[0];
  // The y's were wrapped onto a row of their own, and three of them erased.
  EXPECT_NE(shown[1].find("\n" + std::string(6, 'y') + " "), std::string::npos) << shown[1];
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

// The caller's arrows move the bar as [ and ] do, and start nothing; with a pause after
// the ESC the same bytes are Esc, "[" (the bar moves up) and "A" (Diagnose).
TEST_F(Call, CallerArrowsMoveTheLightBar) {
  Run("\x1b[B\x1b[B\x1b[AE");
  EXPECT_EQ(app.MenuSelection, 2);
}

TEST_F(Call, AnEscThatWaitsIsNoArrow) {
  h.Caller("\x1b", kAfterStart + 5000);
  h.Caller("[A", kAfterStart + 5200);
  const std::string text = Run("");
  EXPECT_EQ(Count(text, "Diagnosing Illness"), 1u);
}

// The box of the main menu, as a CP437 terminal and as a UTF-8 terminal get it.
const std::string kCp437Corner = "\xc9";
const std::string kUtf8Corner = "\xe2\x95\x94";

TEST_F(Call, AUtf8TerminalGetsTheBoxAsUtf8) {
  h.transports.line().terminal.set_charset(platform::Charset::Utf8);
  h.Caller(
      "\r\r\xc3\xa9"
      "e",
      kAfterStart);  // an é typed at the menu is dropped whole
  EXPECT_EQ(fakes::ExitCode([&] { app.Run(); }), 0);
  const std::string sent = h.TakeSent();
  EXPECT_NE(sent.find(kUtf8Corner), std::string::npos);
  EXPECT_EQ(sent.find(kCp437Corner), std::string::npos);
  EXPECT_NE(sent.find("Thank you for using"), std::string::npos);
  // The start-up square went out before the terminal was known (CP437 254): once the probe
  // has found UTF-8, it is drawn again, in place, as its UTF-8 glyph.
  const size_t wiped = sent.find("\x1b[K");
  ASSERT_NE(wiped, std::string::npos);
  EXPECT_LT(sent.find('\xfe'), wiped);
  const size_t square = sent.find("\xe2\x96\xa0", wiped);
  EXPECT_LT(square, sent.find("Curalex"));
  EXPECT_EQ(sent.rfind("\x1b[1;1f", square), wiped + 3) << "at its place, row 1, column 1";
}

// A CP437 terminal gets today's stream with only the probe and its erasure added.
TEST_F(Call, ACp437TerminalGetsTodaysBytesPlusTheProbe) {
  h.Caller("\r\re", kAfterStart);
  EXPECT_EQ(fakes::ExitCode([&] { app.Run(); }), 0);
  const std::string probed = h.transports.line().sent;
  const size_t probe = probed.find("\xc3\xa3\x1b[6n");
  ASSERT_NE(probe, std::string::npos);
  const size_t at = probed.rfind("\x1b[", probe - 1);
  const std::string position = probed.substr(at, probe - at);
  EXPECT_EQ(probed.substr(probe + 6, position.size() + 3), position + "\x1b[K");
  std::string without = probed;
  without.erase(at, probe + 6 + position.size() + 3 - at);

  fakes::DoorHarness forced{"door.cfg /FD /CP437"};
  curalex::Application forced_app{forced.door};
  forced.Write("door.cfg", h.Read("door.cfg"));
  forced.Write("DOOR.SYS", h.Read("DOOR.SYS"));
  fakes::WriteRecords(forced.Path("curalex.dat"), {fakes::MakeRecord("ONE")});
  forced.transports.line().answers_ansi = true;
  forced.Caller("\r\re", kAfterStart);
  EXPECT_EQ(fakes::ExitCode([&] { forced_app.Run(); }), 0);
  EXPECT_EQ(forced.transports.line().sent.find("\xc3\xa3"), std::string::npos)
      << "no probe when told";
  EXPECT_EQ(without, forced.transports.line().sent);
  EXPECT_NE(without.find(kCp437Corner), std::string::npos);
}

// Under a BBS no one reads the start-up report, and a terminal that answers at once ends the
// detection's wait: a call reaches the menu without pauses. The pauses stay where they serve:
// the report on a shown screen, the full waits for a terminal that stays silent.
TEST_F(Call, PausesOnlyWhereTheyServe) {
  struct Case {
    bool screen_shown, terminal_answers;
    int64_t least_ms, most_ms;
  } cases[] = {
      {false, true, 0, 100},
      {true, true, 1977, 2077},
      {false, false, 2 * 1977, 2 * 1977 + 100},
  };
  for (const Case& c : cases) {
    fakes::DoorHarness call{"door.cfg /FD"};
    curalex::Application a{call.door};
    for (const char* name : {"door.cfg", "DOOR.SYS", "curalex.dat"}) call.Write(name, h.Read(name));
    call.Write("cur.ans", "TITLE\x1a");
    call.Write("cur.asc", "TITLE\x1a");
    call.presenter.shows = c.screen_shown;
    call.transports.line().answers_ansi = c.terminal_answers;
    call.Caller("\r\re", c.least_ms + 1);  // typed once the terminal detection is over
    EXPECT_EQ(fakes::ExitCode([&] { a.Run(); }), 0);
    EXPECT_GE(call.clock.ms(), c.least_ms) << c.screen_shown << c.terminal_answers;
    EXPECT_LE(call.clock.ms(), c.most_ms) << c.screen_shown << c.terminal_answers;
  }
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
