// Colour-coded output: the bytes a caller receives and what the local screen shows.
#include <gtest/gtest.h>

#include "lintel/display/colour_codes.h"
#include "support/door_harness.h"

namespace {

using fakes::DoorHarness;
// Pins down the escape sequences sent for coloured text, clears, line ends and cursor moves, and
// the attributes left on the local screen. Some tests call the translation functions directly and
// compare strings; the others connect a fake caller, act through the door's output and read the
// bytes with TakeSent, which also empties them, so each check sees what was sent since the last
// one.
const std::string E = "\x1b";

TEST(ColourOutput, PressEnterNowForColourMonochromeAndPlainCallers) {
  struct Case {
    bool ansi, colour;
    std::string bytes;
  } cases[] = {
      {true, true,
       E + "[5;1f" + E + "[0;37;40mPress " + E + "[0m" + E + "[1;36;40mENTER" + E + "[0m" + E +
           "[0;37;40m now" + E + "[0m"},
      {true, false, E + "[5;1fPress ENTER now" + E + "[0m"},
      {false, false, "Press ENTER now"},
  };
  for (const Case& c : cases) {
    DoorHarness h;
    h.ConnectCaller(c.ansi, c.colour);
    h.door.output().DisplayText(
        "Press @ENTER@ now",
        {.fg = lintel::Colour::LightGrey, .row = 5, .column = 1, .colour_codes = true});
    EXPECT_EQ(h.TakeSent(), c.bytes);
    // The 15 visible characters from column 1 leave the cursor at 16 for all three callers: code
    // characters and escape sequences take up no columns.
    EXPECT_EQ(h.cursor().CursorColumn, 16);
  }
}

TEST(ColourOutput, DimBlinkingAndLoneCodes) {
  auto coded = [](const std::string& text) {
    return lintel::TranslateColourCodes(text, 7, 0, false, true, false, true);
  };
  // The asterisk dims the pair that follows, giving 0;36 where a plain @ pair gives 1;36, and is
  // itself dropped from the text.
  EXPECT_EQ(coded("*@x@").coded,
            E + "[0;37;40m" + E + "[0m" + E + "[0;36;40mx" + E + "[0m" + E + "[0;37;40m");
  EXPECT_EQ(coded("*@x@").plain, "x");
  // The percent sign makes the pair blink. The 5 stands where the brightness digit 1 was, so a
  // bright colour is sent first with 1 and then with 5 to keep both.
  EXPECT_EQ(coded("%}x}").coded, E + "[0;37;40m" + E + "[0m" + E + "[1;37;40m" + E + "[5;37;40mx" +
                                     E + "[0m" + E + "[0;37;40m");
  EXPECT_EQ(coded("a @ b").coded, E + "[0;37;40ma @ b");
  EXPECT_EQ(coded("a @ b").plain, "a @ b");
  // The echo of a typed colour-code character is literal.
  auto echo = lintel::TranslateColourCodes("@", 12, 0, false, true, true, true);
  EXPECT_EQ(echo.plain, "@");
  // A dark colour blinks by its own attribute digit, a bright one by a second copy.
  EXPECT_EQ(lintel::ApplyBlinkRule(E + "[0;31;40mx", 4), E + "[5;31;40mx");
  EXPECT_EQ(lintel::ApplyBlinkRule(E + "[1;31;40mx", 12), E + "[1;31;40m" + E + "[5;31;40mx");
}

// Text in, bytes out: each colour-code character in a pair, on a light grey base.
TEST(ColourOutput, EachCodeCharacterGivesItsColour) {
  struct Case {
    const char* text;
    const char* colour;  // the pair's sequence after ESC
  };
  const Case cases[] = {{"@x@", "[1;36;40m"}, {"^x^", "[1;31;40m"}, {"|x|", "[1;35;40m"},
                        {"{x{", "[1;33;40m"}, {"}x}", "[1;37;40m"}, {"~x~", "[1;34;40m"},
                        {"`x`", "[1;32;40m"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto t = lintel::TranslateColourCodes(c.text, 7, 0, false, true, false, true);
    EXPECT_EQ(t.plain, "x");
    EXPECT_EQ(t.coded,
              E + "[0;37;40m" + E + "[0m" + E + c.colour + "x" + E + "[0m" + E + "[0;37;40m");
  }
  // Without colour codes, or for a caller without colour, the text is as written.
  EXPECT_EQ(lintel::TranslateColourCodes("plain", 7, 0, false, true, false, true).coded,
            E + "[0;37;40mplain");
  // Without colour the requested 4 on 1 is ignored and bright white on black is sent instead.
  EXPECT_EQ(lintel::TranslateColourCodes("a", 4, 1, false, false, false, false).coded,
            E + "[1;37;40ma");
}

// A pair is found wherever it stands in a long line of capitals, which is passed over a
// word at a time, and with lower case, digits and brackets around it.
TEST(ColourOutput, APairIsFoundAtEveryPlaceInALongLine) {
  for (const std::string line :
       {"ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789", "abc[def]ghijklmnopqrstuvwx"}) {
    for (size_t at = 0; at <= line.size(); ++at) {
      SCOPED_TRACE(line + " at " + std::to_string(at));
      const std::string before = line.substr(0, at), after = line.substr(at);
      const auto t =
          lintel::TranslateColourCodes(before + "^Q^" + after, 7, 0, false, true, false, true);
      EXPECT_EQ(t.plain, before + "Q" + after);
      EXPECT_EQ(t.coded, E + "[0;37;40m" + before + E + "[0m" + E + "[1;31;40mQ" + E + "[0m" + E +
                             "[0;37;40m" + after);
    }
  }
}

// Each code character's pair is found at every place in a line of its near neighbours (the
// bytes next to each code, DEL, and graphics characters above 127, which are asked a byte at
// a time).
TEST(ColourOutput, EveryCodePairIsFoundAmongItsNeighbours) {
  const std::string line = "?A[Z\\]_az\x7f\xc4\xb3\xcd?a]z_[A\x7f";
  const std::pair<char, const char*> codes[] = {
      {'@', "[1;36;40m"}, {'^', "[1;31;40m"}, {'|', "[1;35;40m"}, {'{', "[1;33;40m"},
      {'}', "[1;37;40m"}, {'~', "[1;34;40m"}, {'`', "[1;32;40m"}};
  for (const auto& [code, colour] : codes)
    for (size_t at = 0; at <= line.size(); ++at) {
      SCOPED_TRACE(std::string(1, code) + " at " + std::to_string(at));
      const std::string before = line.substr(0, at), after = line.substr(at);
      const auto t = lintel::TranslateColourCodes(before + code + "Q" + code + after, 7, 0, false,
                                                  true, false, true);
      EXPECT_EQ(t.plain, before + "Q" + after);
      EXPECT_EQ(t.coded, E + "[0;37;40m" + before + E + "[0m" + E + colour + "Q" + E + "[0m" + E +
                             "[0;37;40m" + after);
    }
}

TEST(ColourOutput, NestedPairEndsInTheBaseColour) {
  // Colours do not stack: b is cyan and c red, but closing the red pair returns d to the base
  // light grey, not to cyan, although the @ pair is still open. The last @ then sends a reset and
  // the base colour once more.
  auto t = lintel::TranslateColourCodes("a@b^c^d@e", 7, 0, false, true, false, true);
  EXPECT_EQ(t.plain, "abcde");
  EXPECT_EQ(t.coded, E + "[0;37;40ma" + E + "[0m" + E + "[1;36;40mb" + E + "[0m" + E +
                         "[1;31;40mc" + E + "[0m" + E + "[0;37;40md" + E + "[0m" + E +
                         "[0;37;40me");
}

TEST(ColourOutput, SetColourFallsBackToWhiteOnBlack) {
  // Foregrounds run from 0 to 15 and backgrounds from 0 to 7, so 16, -1 and 8 are the nearest
  // values outside.
  EXPECT_EQ(lintel::SetColour(16, 8, true).foreground, E + "[1;37;");
  EXPECT_EQ(lintel::SetColour(-1, 0, true).foreground, E + "[1;37;");
  EXPECT_EQ(lintel::SetColour(3, 8, true).background, "40m");
  // Foreground 11 is 8 for bright plus 3 for cyan, hence 1;36. Background 1 is blue, which ANSI
  // numbers 44.
  EXPECT_EQ(lintel::ColourSequence(11, 1, true), E + "[1;36;44m");
  EXPECT_EQ(lintel::ColourSequence(4, 1, false), E + "[1;37;40m");
}

// The sequence built in one go is the two parts SetColour gives, for every colour in and out
// of range, with colour on and off.
TEST(ColourOutput, ColourSequenceIsSetColoursTwoParts) {
  for (const bool enabled : {true, false})
    for (int fg = -1; fg <= 16; ++fg)
      for (int bg = -1; bg <= 8; ++bg) {
        const lintel::ColourParts parts = lintel::SetColour(fg, bg, enabled);
        EXPECT_EQ(lintel::ColourSequence(fg, bg, enabled), parts.foreground + parts.background)
            << fg << " on " << bg << (enabled ? "" : ", colour off");
      }
}

TEST(ColourOutput, RowBeyondTheScreenIsClamped) {
  DoorHarness h;
  h.ConnectCaller();
  h.door.output().DisplayText("x", {.fg = lintel::Colour::LightGrey, .row = 30});
  // Row 30 becomes 23, leaving row 24 to the status line.
  EXPECT_EQ(h.TakeSent().substr(0, 7), E + "[23;1f");
}

TEST(ColourOutput, CentredTextStartsAtHalfTheSpareWidth) {
  // The column is half of what the text leaves of 80, and at least 1: length 10 gives 70 / 2 = 35,
  // while 79 and 80 leave less than two columns and start at 1.
  for (auto [length, column] :
       std::vector<std::pair<size_t, int>>{{0, 40}, {79, 1}, {80, 1}, {10, 35}}) {
    DoorHarness h;
    h.ConnectCaller();
    h.door.output().DisplayText(std::string(length, 'x'),
                                {.fg = lintel::Colour::LightGrey, .row = 3, .centre = true});
    // Five characters surround the column's digits: ESC, the bracket, the 3, the semicolon and the
    // f.
    EXPECT_EQ(h.TakeSent().substr(0, 5 + std::to_string(column).size()),
              E + "[3;" + std::to_string(column) + "f")
        << length;
  }
  DoorHarness h;
  h.ConnectCaller();
  // Text of 81 characters cannot be centred in 80 columns, so it starts at the cursor's own
  // column, here 7.
  h.cursor().CursorColumn = 7;
  h.door.output().DisplayText(std::string(81, 'x'),
                              {.fg = lintel::Colour::LightGrey, .row = 3, .centre = true});
  EXPECT_EQ(h.TakeSent().substr(0, 6), E + "[3;7f");
}

TEST(ColourOutput, CaseConversionIsWrittenBack) {
  DoorHarness h;
  h.ConnectCaller();
  // A variable is needed because the conversion changes the string passed in; the second call
  // therefore starts from the upper-case result.
  std::string text = "Mixed 1!";
  h.door.output().DisplayText(
      text, {.fg = lintel::Colour::LightGrey, .letter_case = lintel::LetterCase::Upper});
  EXPECT_EQ(text, "MIXED 1!");
  h.door.output().DisplayText(
      text, {.fg = lintel::Colour::LightGrey, .letter_case = lintel::LetterCase::Lower});
  EXPECT_EQ(text, "mixed 1!");
}

TEST(ColourOutput, ClearScreenNormalisesAndStoresTheBackground) {
  DoorHarness h;
  h.ConnectCaller();
  // Background 9 is outside 0 to 7 and comes back as 1, which is 8 less, so the variable must be
  // one the call can write to.
  int16_t background = 9;
  h.door.output().ClearScreen(background);
  EXPECT_EQ(background, 1);
  EXPECT_EQ(h.TakeSent(), E + "[1;37;44m" + E + "[2J");
  EXPECT_EQ(h.screen.At(5, 5).attr, 0x1F);  // cleared in white on blue locally
  DoorHarness plain;
  plain.ConnectCaller(false, false);
  plain.door.output().ClearScreen(0);
  // A caller without ANSI gets a form feed in place of the colour and clear sequences.
  EXPECT_EQ(plain.TakeSent(), "\f");
}

TEST(ColourOutput, NewLinesAtTheBottomRow) {
  DoorHarness h;
  h.ConnectCaller();
  h.cursor().CursorRow = 23;
  h.cursor().CursorColumn = 9;
  h.door.output().NewLines(0);
  EXPECT_EQ(h.cursor().CursorColumn, 9);
  h.door.output().NewLines(1);
  // One line asked for on row 23 goes out as two line ends, and the cursor stays on that row.
  EXPECT_EQ(h.TakeSent(), "\r\n\r\n");
  EXPECT_EQ(h.cursor().CursorRow, 23);
  EXPECT_EQ(h.cursor().CursorColumn, 1);
  // With a lone carriage return as the input text, the same request on row 23 sends a single line
  // end.
  h.door.input().InputText = "\r";
  h.door.output().NewLines(1);
  EXPECT_EQ(h.TakeSent(), "\r\n");
}

TEST(ColourOutput, LocalModeSendsNothing) {
  DoorHarness h;
  h.ConnectCaller();
  // Set after connecting, so that the flag and not a missing line keeps the bytes back.
  h.s().LocalMode = true;
  h.door.output().DisplayText("@hello@", {.fg = lintel::Colour::LightGrey,
                                          .blink = true,
                                          .beep = true,
                                          .row = 2,
                                          .column = 2,
                                          .new_line = true,
                                          .centre = true,
                                          .colour_codes = true});
  h.door.output().ClearScreen(0);
  h.door.output().NewLines(3);
  h.door.output().ClearToEol({.row = 5, .column = 5}, lintel::Colour::Black);
  EXPECT_EQ(h.TakeSent(), "");
}

TEST(ColourOutput, LocalScreenShowsTheColours) {
  DoorHarness h;
  h.ConnectCaller();
  h.door.output().DisplayText(
      "Press @ENTER@ now",
      {.fg = lintel::Colour::LightGrey, .row = 5, .column = 1, .colour_codes = true});
  EXPECT_EQ(h.Row(5).substr(0, 15), "Press ENTER now");
  EXPECT_EQ(h.screen.At(5, 1).attr, 0x07);
  // Column 7 is the E of ENTER, after the six columns of "Press "; 0x0B is colour 11 on black.
  EXPECT_EQ(h.screen.At(5, 7).attr, 0x0B);
}

TEST(ColourOutput, ClearToEolPositionsAndClears) {
  DoorHarness h;
  h.ConnectCaller();
  h.cursor().CursorRow = 4;
  h.cursor().CursorColumn = 6;
  h.door.output().ClearToEol({.row = 10, .column = 3}, lintel::Colour::Black);
  const std::string position = E + "[10;3f" + E + "[0;30;40m" + E + "[0m";
  // The position is sent again after the clear, so the cursor ends at 10, 3, where the clearing
  // began, and not at the earlier 4, 6.
  EXPECT_EQ(h.TakeSent(), position + E + "[1;37;40m" + E + "[0K" + position);
  DoorHarness out_of_range;
  out_of_range.ConnectCaller();
  // Row 24 is refused outright here, whereas DisplayText moves a row that is too large up to 23.
  out_of_range.door.output().ClearToEol({.row = 24, .column = 1}, lintel::Colour::Black);
  EXPECT_EQ(out_of_range.TakeSent(), "");
}

}  // namespace
