// The sysop's keys: time and level, toggles, help, local display, put out, chat and shell.
#include <gtest/gtest.h>

#include "support/door_harness.h"
#include "support/door_probe.h"

namespace {

using fakes::DoorHarness;
using fakes::FakeKeyboard;

// gtest builds a new fixture for each test, so every test starts at level 10 with a drop file kind
// that is not one of PCBoard's.
struct SysopKeys : ::testing::Test {
  DoorHarness h;
  void SetUp() override {
    h.ConnectCaller();
    h.s().DropFileKind = lintel::DropFileKind::Gtuser;
    h.s().SecurityLevel = 10;
    h.settings().DoorName = "Curalex ";
  }
  // Goes straight to the door's key handler, past the keyboard queue and the input loop. The chat
  // and shell tests queue timed keys and run GetInput instead, because there the outer input must
  // be interrupted and go on.
  void Press(platform::Key k) { h.door.HandleSysopKey(k); }
};

TEST_F(SysopKeys, CursorKeysAdjustTimeAndLevelOutsideArrowMode) {
  h.door.input().ArrowKeyMode = false;
  Press(platform::Key::Up);
  // The adjustment counts minutes taken away, so a negative value gives time: Up stores -5 and the
  // status line shows 5 minutes more.
  EXPECT_EQ(h.s().SysopTimeAdjust, -5);
  EXPECT_EQ(h.Row(25).substr(70, 3), " 65");  // shown at once
  Press(platform::Key::Down);
  // Two presses take the field through zero: -5, 0, 5. One would only undo the Up before it.
  Press(platform::Key::Down);
  EXPECT_EQ(h.s().SysopTimeAdjust, 5);
  Press(platform::Key::Right);
  EXPECT_EQ(h.s().SecurityLevel, 11);
  Press(platform::Key::Left);
  Press(platform::Key::Left);
  EXPECT_EQ(h.s().SecurityLevel, 9);
  // These four do the same work in arrow mode, so here they must leave both fields as they are.
  for (platform::Key k :
       {platform::Key::PgUp, platform::Key::PgDn, platform::Key::Insert, platform::Key::Delete})
    Press(k);
  EXPECT_EQ(h.s().SysopTimeAdjust, 5);
  EXPECT_EQ(h.s().SecurityLevel, 9);
}

TEST_F(SysopKeys, TimeKeysStopAtTheFieldsBounds) {
  h.door.input().ArrowKeyMode = false;
  // 32765 + 5 is 32770, past the 16-bit maximum of 32767. Wrapped, it would be -32766, and taking
  // time away would give the caller weeks.
  h.s().SysopTimeAdjust = 32765;
  Press(platform::Key::Down);  // 5 minutes less: held at the bound, not wrapped into 32766 minutes
                               // more
  EXPECT_EQ(h.s().SysopTimeAdjust, 32767);
  // The other end: -32766 - 5 is -32771, below -32768, and would wrap to 32765, taking the
  // caller's time away.
  h.s().SysopTimeAdjust = -32766;
  Press(platform::Key::Up);
  EXPECT_EQ(h.s().SysopTimeAdjust, -32768);
}

TEST_F(SysopKeys, PageAndInsertKeysTakeOverInArrowMode) {
  h.door.input().ArrowKeyMode = true;
  // In arrow mode Up is no longer a sysop's key, so the adjustment must stay 0 until PgUp.
  Press(platform::Key::Up);
  EXPECT_EQ(h.s().SysopTimeAdjust, 0);
  Press(platform::Key::PgUp);
  EXPECT_EQ(h.s().SysopTimeAdjust, -5);
  Press(platform::Key::PgDn);
  Press(platform::Key::PgDn);
  EXPECT_EQ(h.s().SysopTimeAdjust, 5);
  Press(platform::Key::Insert);
  EXPECT_EQ(h.s().SecurityLevel, 11);
  Press(platform::Key::Delete);
  Press(platform::Key::Delete);
  EXPECT_EQ(h.s().SecurityLevel, 9);
}

TEST_F(SysopKeys, TogglesShowTheHelpBlockEachTime) {
  // Kept so that the check after two presses of F3 compares with the setting the call began with,
  // whatever that was.
  const int16_t printer = h.s().PrinterOn;
  Press(platform::Key::F3);
  EXPECT_EQ(h.door.output().HelpShown(), 1);
  // Row counts from 1 but substr from 0, so offset 11 is column 12 of the status line.
  EXPECT_EQ(h.Row(25).substr(11, 1), "Y");
  Press(platform::Key::F3);
  // The second F3 turns the printer back but not the help block: a toggle key shows the block, it
  // does not flip it.
  EXPECT_EQ(h.door.output().HelpShown(), 1);
  EXPECT_EQ(h.Row(25).substr(11, 1), "N");
  EXPECT_EQ(h.s().PrinterOn, printer);
  Press(platform::Key::F4);
  EXPECT_EQ(h.Row(25).substr(23, 1), "Y");
  Press(platform::Key::F7);
  EXPECT_EQ(h.Row(25).substr(46, 1), "Y");
  Press(platform::Key::Home);  // Home: back to the status block
  EXPECT_EQ(h.door.output().HelpShown(), 0);
}

TEST_F(SysopKeys, SysopFlagOnlyForThePcboardKinds) {
  // Replaces the fixture's kind with another that has no sysop flag; Alt-X must then leave the
  // blank alone.
  h.s().DropFileKind = lintel::DropFileKind::DoorSys;
  Press(platform::Key::AltX);
  EXPECT_EQ(h.s().SysopFlag, " ");
  h.s().DropFileKind = lintel::DropFileKind::PcboardSys;
  Press(platform::Key::AltX);
  EXPECT_EQ(h.s().SysopFlag, "X");
  EXPECT_EQ(h.Row(24).substr(73, 1), "X");
  // The same key again clears the flag to a blank, not to an empty string.
  Press(platform::Key::AltX);
  EXPECT_EQ(h.s().SysopFlag, " ");
  Press(platform::Key::AltN);
  EXPECT_EQ(h.s().SysopFlag, "N");
  // With N set, Alt-X puts X in its place at once; only a repeat of X clears it.
  Press(platform::Key::AltX);
  EXPECT_EQ(h.s().SysopFlag, "X");
}

TEST_F(SysopKeys, F8PutsTheCallerOutWithTheGoodbye) {
  // F8 ends the door inside the key handler, so the press runs under ExitCode, which hands back
  // the code; 0 is a normal end.
  EXPECT_EQ(fakes::ExitCode([&] { Press(platform::Key::F8); }), 0);
  EXPECT_NE(h.TakeSent().find("Thank you for using "), std::string::npos);
}

TEST_F(SysopKeys, F9SwitchesTheLocalDisplayBothWays) {
  h.door.output().DisplayText("before", {.fg = lintel::Colour::LightGrey, .row = 3, .column = 1});
  Press(platform::Key::F9);
  EXPECT_EQ(h.s().LocalDisplay, 0);
  // Switching off also wipes what was already shown, so "before" is gone from row 3.
  EXPECT_EQ(h.Row(3), std::string(80, ' '));
  EXPECT_FALSE(h.screen.CursorVisible());
  h.door.output().DisplayText("while off",
                              {.fg = lintel::Colour::LightGrey, .row = 4, .column = 1});
  // Asked for directly, the status line must still not be drawn while the display is off.
  h.door.output().UpdateStatusLine();
  EXPECT_EQ(h.Row(4), std::string(80, ' '));
  EXPECT_EQ(h.Row(24), std::string(80, ' '));
  EXPECT_NE(h.TakeSent().find("while off"), std::string::npos);  // the caller still gets it
  Press(platform::Key::F9);
  EXPECT_EQ(h.s().LocalDisplay, lintel::kTrue);
  // Switching on paints the status block again without waiting for the next update.
  EXPECT_EQ(h.Row(25).substr(59, 9), "HOME=Help");
  EXPECT_TRUE(h.screen.CursorVisible());
}

TEST_F(SysopKeys, OtherKeysDoNothing) {
  // A copy, not a reference, so the keys pressed below cannot change what the fields are compared
  // with.
  const lintel::Caller before = h.s();
  using platform::Key;
  for (Key key : {Key::Char('a'), Key::F1, Key::F2, Key::F6, Key::Char('q', Key::kAlt)})
    h.door.HandleSysopKey(key);
  EXPECT_EQ(h.s().SysopTimeAdjust, before.SysopTimeAdjust);
  EXPECT_EQ(h.door.output().HelpShown(), 0);
  EXPECT_EQ(h.shell.runs, 0);
}

// An outer input with "ab" typed, a chat, then "c" and Enter.
struct Chat : SysopKeys {};

TEST_F(Chat, TenMinutesOfChatAreGivenBackAndTheInputGoesOn) {
  h.door.output().DisplayText(
      "HELLO", {.fg = lintel::Colour::Yellow, .bg = lintel::Colour::Blue, .row = 5, .column = 3});
  h.cursor().CursorRow = 8;
  h.cursor().CursorColumn = 1;
  h.Caller("ab");
  // The chat runs from 1,000 to 601,000 ms, which is 600 seconds, so 10 minutes go back to the
  // caller as an adjustment of -10.
  h.keyboard.Press(platform::Key::F10, 1000);
  h.keyboard.Press(platform::Key::F10,
                   2000);  // F10 inside the chat does nothing
  h.keyboard.Type("hi there\r", 3000);
  h.Caller("hello sysop\r", 4000);
  h.keyboard.Press(platform::Key::Esc, 601'000);
  // The prompt takes this Enter. Without it the prompt would still be waiting when "c" and its
  // Enter arrive, and the outer input would not get them as meant.
  h.Caller("\r", 602'000);  // the Enter prompt after the chat
  h.Caller("c\r", 603'000);
  h.door.GetInput(fakes::kLineInput);
  EXPECT_EQ(h.door.input().InputText, "abc");
  EXPECT_EQ(h.s().SysopTimeAdjust, -10);
  EXPECT_EQ(lintel::DoorProbe(h.door).ChatActive(), 0);
  const std::string sent = h.TakeSent();
  EXPECT_NE(sent.find("Sysop CHAT active at 11:24"), std::string::npos);
  // A second search from just past the first match must fail: F10 inside the chat opened no second
  // one.
  EXPECT_EQ(sent.find("Sysop CHAT active", sent.find("Sysop CHAT active") + 1), std::string::npos);
  // Colour and cursor sequences can fall between the typed characters, so they are removed before
  // the words are looked for.
  const std::string text = fakes::WithoutAnsi(sent);
  EXPECT_NE(text.find("hi there"), std::string::npos);
  EXPECT_NE(text.find("hello sysop"), std::string::npos);
  EXPECT_NE(sent.find("Sysop CHAT ended at 11:34"), std::string::npos);
  // The caller's screen is painted again, colours included, after the Enter prompt.
  const size_t repaint = sent.find("Continue", sent.find("CHAT ended"));
  // A change of colour shows the character alone, then the run in its colours goes on.
  EXPECT_NE(sent.find("\x1b[5;3f\x1b[1;33;44mH\x1b[0m\x1b[5;4f\x1b[1;33;44mELLO\x1b[0m", repaint),
            std::string::npos);
  EXPECT_EQ(h.cursor().CursorRow, 9);  // back at row 8, then the Enter of the outer input
}

TEST_F(Chat, WithTheLocalDisplayOffTheRepaintShowsTheCallersScreen) {
  // The start-up report stays on the sysop's screen of a call whose local display is off.
  h.screen.WriteConsole(" Dos Version :  6  1 \r\n CPU : 80386 to 80486\r\n");
  h.s().LocalDisplay = 0;
  h.door.output().ClearScreen(0);
  h.door.output().DisplayText(
      "CALLER TEXT",
      {.fg = lintel::Colour::Yellow, .bg = lintel::Colour::Blue, .row = 5, .column = 3});
  h.cursor().CursorRow = 8;
  h.cursor().CursorColumn = 1;
  h.keyboard.Press(platform::Key::F10, 1000);
  h.keyboard.Press(platform::Key::Esc, 2000);
  h.Caller("\r", 3000);  // the Enter prompt after the chat
  h.Caller("\r", 4000);
  // Drops what was sent before the chat, so the text checked below comes from GetInput alone.
  h.TakeSent();
  h.door.GetInput(fakes::kLineInput);
  const std::string sent = h.TakeSent();
  const size_t repaint = sent.find("Continue", sent.find("CHAT ended"));
  // Stops the test here if the prompt was not found: a search that starts at npos finds nothing,
  // and the two checks for absent text would pass without testing anything.
  ASSERT_NE(repaint, std::string::npos);
  EXPECT_NE(
      sent.find("\x1b[5;3f\x1b[1;33;44mC\x1b[0m\x1b[5;4f\x1b[1;33;44mALLER TEXT\x1b[0m", repaint),
      std::string::npos);
  EXPECT_EQ(sent.find("Dos Version", repaint), std::string::npos);
  EXPECT_EQ(sent.find("80386", repaint), std::string::npos);
  for (int row = 1; row <= 25; ++row)
    EXPECT_EQ(h.Row(row), std::string(80, ' ')) << row;  // still blank
  EXPECT_EQ(h.s().LocalDisplay, 0);
}

// No Esc is queued, so only the time check can end this chat. The caller has 5 minutes, and the
// clock must stop before 6: chat time is not given back while the chat still runs.
TEST_F(Chat, AChatThatOutlastsTheCallersTimeEndsTheCall) {
  h.s().TimeLeftAtEntry = 5;
  h.s().TimeLeft = 5;
  h.keyboard.Press(platform::Key::F10, 0);
  EXPECT_EQ(fakes::ExitCode([&] { h.door.GetInput(fakes::kLineInput); }), 0);
  EXPECT_NE(h.TakeSent().find("Sorry, but your time has expired!"), std::string::npos);
  EXPECT_LT(h.clock.ms(), 6 * 60'000);
}

TEST_F(Chat, ShellRunsTheSysopsShellAndRepaints) {
  h.door.output().DisplayText("KEEP", {.fg = lintel::Colour::LightGreen, .row = 2, .column = 1});
  // F5 comes at 0 ms, the first Enter answers the prompt after the shell, and "z" with its Enter
  // completes the outer input.
  h.keyboard.Press(platform::Key::F5, 0);
  h.Caller("\r", 1000);
  h.Caller("z\r", 2000);
  h.door.GetInput(fakes::kLineInput);
  EXPECT_EQ(h.shell.runs, 1);
  EXPECT_EQ(h.door.input().InputText, "z");
  const std::string sent = h.TakeSent();
  EXPECT_NE(sent.find("Sysop has exited to DOS ..."), std::string::npos);
  EXPECT_NE(sent.find("I'm back. Thanks for waiting!"), std::string::npos);
  EXPECT_NE(sent.find("\x1b[2;1f\x1b[1;32;40mKEEP"), std::string::npos);

  // A second door with neither a keyboard nor a shell, as when it runs without a sysop's terminal.
  DoorHarness daemon;
  daemon.ConnectCaller();
  daemon.keyboard.set_present(false);
  daemon.shell.available = false;
  // Counted beforehand, so bells rung while connecting do not matter.
  const int bells = daemon.screen.Bells();
  daemon.door.HandleSysopKey(platform::Key::F5);
  EXPECT_EQ(daemon.shell.runs, 0);
  EXPECT_EQ(daemon.screen.Bells(), bells + 1);  // no sysop's terminal: only the bell
  // The caller is not told of an exit to DOS that did not happen.
  EXPECT_EQ(daemon.TakeSent(), "");
}

// What the caller types while the sysop is in the shell is dropped, never kept as input.
TEST_F(Chat, TheCallersBytesDuringTheShellAreDropped) {
  // The shell lasts until 10,000 ms, so the line typed at 2,000 falls inside it, while the Enter
  // at 12,000 and "z" at 13,000 come after.
  h.shell.duration_ms = 10'000;
  h.keyboard.Press(platform::Key::F5, 0);
  h.Caller("touch FILE\r", 2000);
  h.Caller("\r", 12'000);
  h.Caller("z\r", 13'000);
  h.door.GetInput(fakes::kLineInput);
  EXPECT_EQ(h.door.input().InputText, "z");
  // The dropped bytes were read off the line, not left there for a later input to find.
  EXPECT_EQ(h.transports.line().incoming.size(), 0u);
  EXPECT_EQ(fakes::WithoutAnsi(h.TakeSent()).find("touch"), std::string::npos);
}

TEST_F(Chat, AHangUpDuringTheShellEndsItAndTheCall) {
  // Ten minutes of shell against a carrier lost after 5 seconds: the door has to watch the line
  // while the shell runs, or the clock would pass the 10-second limit below.
  h.shell.duration_ms = 600'000;
  h.transports.line().carrier_drop_at = 5000;
  h.keyboard.Press(platform::Key::F5, 0);
  EXPECT_EQ(fakes::ExitCode([&] { h.door.GetInput(fakes::kLineInput); }), 0);
  EXPECT_EQ(h.shell.hangups, 1);
  EXPECT_LT(h.clock.ms(), 10'000);
}

}  // namespace
