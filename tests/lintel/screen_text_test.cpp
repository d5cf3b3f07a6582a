// A text on the models of the caller's screen and the sysop's leaves them as the console device
// leaves a screen given the bytes the text went out as: every cell, the cursor, the pending
// wrap, the attribute, the parser, the bells and the change count.
#include <gtest/gtest.h>

#include <string>

#include "codec/local_screen.h"
#include "lintel/display/caller_output.h"
#include "support/door_harness.h"

namespace {

using fakes::DoorHarness;
using lintel::Colour;
using lintel::LetterCase;
using platform::LocalScreen;

// The first difference between two screens, or "" when a reader can tell none.
std::string Difference(const LocalScreen& got, const LocalScreen& want) {
  for (int r = 1; r <= LocalScreen::kRows; ++r)
    for (int c = 1; c <= LocalScreen::kColumns; ++c)
      if (!(got.At(r, c) == want.At(r, c)))
        return "cell " + std::to_string(r) + "," + std::to_string(c) + ": '" +
               std::string(1, static_cast<char>(got.At(r, c).ch)) + "'/" +
               std::to_string(got.At(r, c).attr) + " for '" +
               std::string(1, static_cast<char>(want.At(r, c).ch)) + "'/" +
               std::to_string(want.At(r, c).attr);
  auto differs = [](const char* what, auto a, auto b) {
    return a == b ? std::string()
                  : std::string(what) + ": " + std::to_string(a) + " for " + std::to_string(b);
  };
  for (const std::string& d : {differs("row", got.CursorRow(), want.CursorRow()),
                               differs("column", got.CursorColumn(), want.CursorColumn()),
                               differs("wrap", got.WrapPending(), want.WrapPending()),
                               differs("attribute", got.Attribute(), want.Attribute()),
                               differs("in a sequence", got.InSequence(), want.InSequence()),
                               differs("bells", got.Bells(), want.Bells()),
                               differs("generation", got.Generation(), want.Generation()),
                               differs("cursor shown", got.CursorVisible(), want.CursorVisible()),
                               differs("window", got.WindowTop() * 100 + got.WindowBottom(),
                                       want.WindowTop() * 100 + want.WindowBottom())})
    if (!d.empty()) return d;
  return "";
}

TEST(ScreenText, EveryTextLeavesTheScreensAsItsBytesWould) {
  const std::string E = "\x1b";
  const std::string long_text(85, 'w');
  struct Text {
    std::string text;
    bool colour_codes;
    LetterCase letter_case;
  };
  const Text texts[] = {
      {"", false, LetterCase::AsIs},
      {"Plain text, as it is", false, LetterCase::AsIs},
      {long_text, false, LetterCase::AsIs},             // wraps at column 80
      {"to 80", false, LetterCase::AsIs},               // ends in column 80 from column 76
      {std::string(41, 'x'), false, LetterCase::AsIs},  // ends in column 80 from column 40
      {"tab\there esc" + E + "[2J bell\a del\x7f", false, LetterCase::AsIs},
      {"Upper case @here@", false, LetterCase::Upper},
      {"a @b@ c", true, LetterCase::AsIs},
      {"^r^ |m| {y{ }w} ~b~ `g`", true, LetterCase::AsIs},
      {"*@dim@ %^blinking^ %*{both{ *%}both}", true, LetterCase::Lower},
      {"lone @ code", true, LetterCase::AsIs},
      {"no codes in a coded text", true, LetterCase::AsIs},
      {long_text + "@x@", true, LetterCase::AsIs},
  };
  // What the screens held before: as connected; bright and blinking in blue; a wrap pending at
  // the window's bottom right; a sequence split before the text.
  const std::string starts[] = {"", E + "[1;5;31;44m", E + "[23;80fX", E + "[1;31"};
  // Where the text goes: the top left, near the end of the window's last row (so that a long
  // text scrolls it), the middle of a row.
  struct Place {
    int row, column;
  } const places[] = {{1, 1}, {23, 76}, {12, 40}};
  const Colour backgrounds[] = {Colour::Black, Colour::Blue, Colour::LightBlue};
  struct Mode {
    bool ansi, colour;
  } const modes[] = {{true, true}, {true, false}, {false, false}};

  for (const Mode& mode : modes) {
    DoorHarness h;
    h.ConnectCaller(mode.ansi, mode.colour);
    h.TakeSent();
    LocalScreen& caller = h.door.output().line().caller_screen();
    int n = 0;
    for (const std::string& start : starts)
      for (const bool blink : {false, true})
        for (const Text& t : texts)
          for (int fg = 0; fg <= 16; ++fg, ++n) {
            const Place place = places[n % 3];
            const lintel::TextOptions o{.fg = static_cast<Colour>(fg == 16 ? 20 : fg),
                                        .bg = backgrounds[n % 3],
                                        .blink = blink,
                                        .row = place.row,
                                        .column = place.column,
                                        .letter_case = t.letter_case,
                                        .colour_codes = t.colour_codes};
            SCOPED_TRACE(testing::Message() << "ansi " << mode.ansi << " colour " << mode.colour
                                            << " start " << n / (2 * 13 * 17) << " blink " << blink
                                            << " fg " << fg << " text '" << t.text << "'");
            caller = LocalScreen();
            caller.WriteConsole(start);
            h.screen = LocalScreen();
            h.screen.WriteConsole(start);
            LocalScreen want = caller;
            std::string tapped;
            caller.SetConsoleTap([&](std::string_view b) { tapped += b; });
            h.door.output().DisplayText(t.text, o);
            caller.SetConsoleTap(nullptr);
            // The door's own steps around the bytes: the place, the bytes, its white after.
            want.Locate(place.row, place.column);
            want.WriteConsole(tapped);
            want.Colour(15, 0);
            EXPECT_EQ(tapped, h.TakeSent());
            EXPECT_EQ(Difference(caller, want), "");
            EXPECT_EQ(Difference(h.screen, want), "");
            // The parser is where the console device's would be: the same next bytes do the same.
            caller.WriteConsole("0;1H*");
            want.WriteConsole("0;1H*");
            EXPECT_EQ(Difference(caller, want), "");
          }
  }
}

// A new line is CR LF to the console device: at a wrap pending, at the window's bottom (which
// scrolls) and within a split sequence.
TEST(ScreenText, ANewLineLeavesTheScreensAsCrLfWould) {
  const std::string E = "\x1b";
  DoorHarness h;
  h.ConnectCaller();
  LocalScreen& caller = h.door.output().line().caller_screen();
  for (const std::string& start :
       {std::string(), E + "[5;80fX", E + "[22;10f" + E + "[44mX", E + "[23;80fX", E + "[1;31"}) {
    SCOPED_TRACE(start);
    caller = LocalScreen();
    caller.WriteConsole(start);
    h.screen = caller;
    LocalScreen want = caller;
    std::string tapped;
    caller.SetConsoleTap([&](std::string_view b) { tapped += b; });
    h.door.output().NewLines(2);
    caller.SetConsoleTap(nullptr);
    want.WriteConsole("\r\n");
    want.WriteConsole("\r\n");
    EXPECT_EQ(tapped, "\r\n\r\n");
    EXPECT_EQ(Difference(caller, want), "");
    EXPECT_EQ(Difference(h.screen, want), "");
    caller.WriteConsole("0;1H*");
    want.WriteConsole("0;1H*");
    EXPECT_EQ(Difference(caller, want), "");
  }
}

}  // namespace
