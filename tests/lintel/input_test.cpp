// The input engine: editing, echo, word wrap, limits and the two key sources.
#include <gtest/gtest.h>

#include "support/door_harness.h"
#include "support/door_probe.h"

namespace {

using fakes::DoorHarness;
const std::string E = "\x1b";

void ReadLine(DoorHarness& h, int16_t max_length = 80, int32_t limit = 0, int16_t auto_return = 0,
              int16_t echo = 1) {
  h.door.GetInput({.max_length = max_length,
                   .time_limit = limit,
                   .echo_fg = lintel::Colour::LightRed,
                   .auto_return = auto_return == 1,
                   .prompt_fg = lintel::Colour::DarkGrey,
                   .prompt_bg = lintel::Colour::LightBlue,
                   .echo = echo == 1});
}

TEST(GetInput, OneKeyWithAutoReturnEchoesOnlyWhenAsked) {
  for (int16_t echo : {0, 1}) {
    for (int16_t no_newline : {0, 1}) {
      DoorHarness h;
      h.ConnectCaller();
      h.Caller("qz");
      h.door.input().NoInputNewline = no_newline;
      h.door.GetInput({.max_length = 1, .auto_return = true, .echo = echo == 1});
      EXPECT_EQ(h.door.input().InputText, "q");
      const std::string sent = h.TakeSent();
      EXPECT_EQ(sent.find('q') != std::string::npos, echo == 1);
      EXPECT_EQ(sent.find("\r\n") != std::string::npos, no_newline == 0);
      EXPECT_EQ(h.door.input().NoInputNewline, 0);
    }
  }
}

TEST(GetInput, FullInputRefusesWithABellAndStillEdits) {
  DoorHarness h;
  h.ConnectCaller();
  h.Caller(std::string(80, 'k') + "Z\b\r");
  ReadLine(h);
  EXPECT_EQ(h.door.input().InputText, std::string(79, 'k'));
  const std::string sent = h.TakeSent();
  EXPECT_NE(sent.find('\a'), std::string::npos);
  EXPECT_EQ(sent.find('Z'), std::string::npos);
  EXPECT_NE(sent.find("\b \b"), std::string::npos);
}

TEST(GetInput, WordWrapAndBackspaceIntoThePreviousRow) {
  DoorHarness h;
  h.ConnectCaller();
  h.cursor().CursorRow = 5;
  h.cursor().CursorColumn = 1;
  h.Caller("hello " + std::string(73, 'x'));
  h.Caller(std::string(2, 'y'));
  h.Caller("\r");
  h.door.GetInput({.echo_fg = lintel::Colour::LightGreen, .prompt_fg = lintel::Colour::LightCyan});
  EXPECT_EQ(h.door.input().InputText, "hello " + std::string(73, 'x') + "yy");
  EXPECT_EQ(h.Row(5).substr(0, 8), "hello   ");
  EXPECT_EQ(h.Row(6).substr(0, 76), std::string(73, 'x') + "yy ");

  DoorHarness back;
  back.ConnectCaller();
  back.cursor().CursorRow = 5;
  back.Caller("hello " + std::string(73, 'x') + std::string(73, '\b') + "!\r");
  back.door.GetInput(
      {.echo_fg = lintel::Colour::LightGreen, .prompt_fg = lintel::Colour::LightCyan});
  EXPECT_EQ(back.door.input().InputText, "hello !");  // the wrapped row is back, its blank included
  EXPECT_EQ(back.Row(5).substr(0, 8), "hello ! ");
}

TEST(GetInput, TwentyWrappedLinesAreTheMostThenTheInputIsComplete) {
  DoorHarness h;
  h.ConnectCaller();
  std::string line = std::string(70, 'w') + " " + std::string(8, 'x');  // wraps once per row
  std::string typed;
  for (int i = 0; i < 22; ++i) typed += line;
  h.Caller(typed + "\r");
  h.door.GetInput({.echo_fg = lintel::Colour::LightGreen, .prompt_fg = lintel::Colour::LightCyan});
  // The 21st wrap would need a 21st buffer line: the input ends there, nothing lost.
  EXPECT_EQ(h.door.input().InputText, typed.substr(0, h.door.input().InputText.size()));
  EXPECT_GT(h.door.input().InputText.size(), 20u * 71u);
  EXPECT_LT(h.door.input().InputText.size(), typed.size());
}

TEST(GetInput, AWordLongerThanTheRowIsNotWrapped) {
  DoorHarness h;
  h.ConnectCaller();
  h.Caller(std::string(85, 'w') + "\r");
  h.door.input().NoInputNewline = true;
  h.door.GetInput({.echo_fg = lintel::Colour::LightGreen, .prompt_fg = lintel::Colour::LightCyan});
  EXPECT_EQ(h.door.input().InputText, std::string(85, 'w'));
  EXPECT_EQ(h.cursor().CursorColumn, 80);
}

// A caller's cursor keys are whole sequences; the letters H, P, K and M are letters.
TEST(GetInput, CallerCursorKeysInArrowModeAndLettersAsLetters) {
  for (int16_t mode : {1, 0}) {
    DoorHarness h;
    h.ConnectCaller();
    h.door.input().ArrowKeyMode = mode;
    h.Caller("COUGH\r");
    ReadLine(h);
    EXPECT_EQ(h.door.input().InputText, "COUGH") << mode;
  }
  DoorHarness words;
  words.ConnectCaller();
  words.door.input().ArrowKeyMode = true;
  const std::vector<std::pair<std::string, std::string>> keys = {{E + "[A", "UP"},
                                                                 {E + "[B", "DOWN"},
                                                                 {E + "OD", "LEFT"},
                                                                 {E + "OC", "RIGHT"},
                                                                 {std::string("\0H", 2), "UP"}};
  for (const auto& [bytes, word] : keys) {
    words.Caller(bytes, words.clock.ms());
    ReadLine(words);
    EXPECT_EQ(words.door.input().InputText, word) << testing::PrintToString(bytes);
  }
  words.keyboard.Press(platform::Key::Up);
  ReadLine(words);
  EXPECT_EQ(words.door.input().InputText, "UP");
}

// The same bytes at once are one cursor key; with a pause after the ESC they are Esc, "[", "A".
TEST(GetInput, ALoneEscIsTheEscKeyAfterTheNetworkEscapeTime) {
  for (int64_t gap : {0, 200}) {
    DoorHarness h;
    h.ConnectCaller();
    h.door.input().ArrowKeyMode = true;
    h.Caller(E, 1000);
    h.Caller("[A\r", 1000 + gap);
    ReadLine(h);
    EXPECT_EQ(h.door.input().InputText, gap == 0 ? "UP" : "[A") << gap;
  }
}

// What a caller's terminal sends for keys the door has no use for is swallowed whole: it
// never becomes text, and never acts as the sysop's key.
TEST(GetInput, CallerSequencesAreSwallowedAndNeverSysopKeys) {
  DoorHarness h;
  h.ConnectCaller();
  h.door.input().ArrowKeyMode = true;
  h.Caller(E + "[5~" + E + "[6~" + E + "[2~" + E + "[3~" + E + "[H" + E + "[15~" + E + "OP" +
           "ok\r");
  ReadLine(h);
  EXPECT_EQ(h.door.input().InputText, "ok");
  EXPECT_EQ(h.s().SysopTimeAdjust, 0);
  EXPECT_EQ(h.s().SecurityLevel, 0);
  EXPECT_EQ(h.shell.runs, 0);
}

TEST(GetInput, TimeLimitGivesMinusOneEvenWithKeysTyped) {
  DoorHarness h;
  h.ConnectCaller();
  h.Caller("abc", 100'000);
  ReadLine(h, 80, 180);
  EXPECT_EQ(h.door.input().InputText, "-1");
  EXPECT_GT(h.clock.ms(), 180'000);
  EXPECT_LT(h.clock.ms(), 183'000);
}

TEST(GetInput, FossilStarHighBytesAndControlCharacters) {
  DoorHarness h;
  h.ConnectCaller();
  h.Caller(
      "xa*\xe9\x01\x7f"
      "b\r");
  ReadLine(h);
  EXPECT_EQ(h.door.input().InputText, "xb");  // DEL erases as Backspace does
}

TEST(GetInput, LocalKeyBeatsTheRemoteOneInTheSamePass) {
  DoorHarness h;
  h.ConnectCaller();
  h.Caller("r");
  h.keyboard.Type("l");
  h.Caller("\r", 1000);
  ReadLine(h);
  EXPECT_EQ(h.door.input().InputText, "l");
}

// Only a character the input took says where the input came from: the sysop's key refused at
// a full field does not make the caller's line the sysop's.
TEST(GetInput, ARefusedLocalKeyLeavesTheInputTheCallers) {
  DoorHarness h;
  h.ConnectCaller();
  h.Caller("a");
  h.keyboard.Type("b", 1000);
  h.Caller("\r", 2000);
  ReadLine(h, 1);
  EXPECT_EQ(h.door.input().InputText, "a");
  EXPECT_FALSE(h.door.LastInputWasLocal());
}

TEST(GetInput, PromptIsShownWithColourCodes) {
  DoorHarness h;
  h.ConnectCaller();
  h.Caller("x");
  h.door.GetInput({.max_length = 1,
                   .echo_bg = lintel::Colour::Blue,
                   .auto_return = true,
                   .prompt = "Pick @A@",
                   .prompt_row = 21,
                   .prompt_column = 14,
                   .echo = false});
  EXPECT_EQ(h.TakeSent().substr(0, 8), E + "[21;14f");
  EXPECT_EQ(h.Row(21).substr(13, 6), "Pick A");
}

TEST(GetInput, EarlyReturnWhenTheCarrierWentBeforeStartUp) {
  DoorHarness h;
  fakes::ConnectCall(h.door, {.started = false});
  h.transports.line().carrier_drop_at = 0;
  ReadLine(h);
  EXPECT_EQ(h.door.input().InputText, "");
  EXPECT_EQ(lintel::DoorProbe(h.door).phase().CarrierLost(), 1);
}

// An idle door sleeps until something is due: at most one wake-up in ten seconds once the
// quiet spells' windows are past.
TEST(GetInput, AnIdleInputWakesOnlyWhenSomethingIsDue) {
  DoorHarness h;
  h.ConnectCaller();
  h.Caller("x\r", 600'000);
  int waits_at_two_minutes = -1;
  h.keyboard.Press({}, 120'000);  // no key: a mark in time
  h.keyboard.Then([&] { waits_at_two_minutes = h.clock.waits; });
  ReadLine(h);
  EXPECT_EQ(h.door.input().InputText, "x");
  ASSERT_GE(waits_at_two_minutes, 0);
  EXPECT_LE(h.clock.waits - waits_at_two_minutes, 480 / 10 + 2) << "wake-ups in 480 idle seconds";
}

}  // namespace

// A scenario that waits for a key no one will type ends at once (the fake clock's stall check)
// instead of hanging the suite; an input limit that idles on purpose runs to its end.
TEST(GetInput, AWaitWithNothingScriptedLeftEndsTheScenario) {
  DoorHarness h;
  EXPECT_THROW(h.door.LocalLineInput("?", 5), fakes::Stalled);
  DoorHarness limited;
  limited.ConnectCaller();
  ReadLine(limited, 80, 180);
  EXPECT_EQ(limited.door.input().InputText, "-1");
}
