// Boxes and lines, as local-screen cells and as caller bytes.
#include <gtest/gtest.h>

#include "support/door_harness.h"
#include "support/door_probe.h"

namespace {

using fakes::DoorHarness;
using platform::Cell;

// Rows 7 to 16 and columns 7 to 67 are both inclusive, so the frame sits on those edges and the
// fill starts one cell inside. Attributes are background times 16 plus foreground: light red on
// black is 0x0C, the dark grey fill 0x08.
TEST(DrawBox, SingleFrameFilledWithoutShadow) {
  DoorHarness h;
  h.ConnectCaller();
  h.door.output().DrawBox({.top = 7,
                           .left = 7,
                           .bottom = 16,
                           .right = 67,
                           .style = lintel::BoxStyle::Single,
                           .frame_fg = lintel::Colour::LightRed,
                           .fill_fg = lintel::Colour::DarkGrey,
                           .title_fg = lintel::Colour::Black});
  EXPECT_EQ(h.screen.At(7, 7), (Cell{218, 0x0C}));
  EXPECT_EQ(h.screen.At(7, 8), (Cell{196, 0x0C}));
  EXPECT_EQ(h.screen.At(7, 67), (Cell{191, 0x0C}));
  EXPECT_EQ(h.screen.At(10, 7), (Cell{179, 0x0C}));
  EXPECT_EQ(h.screen.At(10, 30), (Cell{' ', 0x08}));
  EXPECT_EQ(h.screen.At(16, 67), (Cell{217, 0x0C}));
  // With no shadow asked for, the cells where one would start stay blank: left + 2 under the
  // bottom edge (17, 9), and right + 1 beside the second row (8, 68).
  EXPECT_EQ(h.screen.At(17, 9).ch, ' ');
  EXPECT_EQ(h.screen.At(8, 68).ch, ' ');
  const std::string sent = h.TakeSent();
  // Eighteen bytes are 6 for the cursor move, 10 for the colour and 2 characters. The corner and
  // the first line piece follow each other with no second move or colour between them.
  EXPECT_EQ(sent.substr(0, 18), "\x1b[7;7f\x1b[1;31;40m\xda\xc4");
  EXPECT_EQ(h.screen.Attribute(), 0x08);  // the fill colours stay current
}

// A blank frame is still drawn, as spaces in the frame colour, and the fill character must not
// spill into it: 219 covers columns 2 to 78 of rows 11 and 12 only.
TEST(DrawBox, BlankFrameWithSolidFill) {
  DoorHarness h;
  h.ConnectCaller();
  h.door.output().DrawBox({.top = 10,
                           .left = 1,
                           .bottom = 13,
                           .right = 79,
                           .style = lintel::BoxStyle::Blank,
                           .frame_fg = lintel::Colour::LightRed,
                           .fill_fg = lintel::Colour::LightRed,
                           .fill_char = 219,
                           .title_fg = lintel::Colour::Black});
  EXPECT_EQ(h.screen.At(10, 1), (Cell{' ', 0x0C}));
  EXPECT_EQ(h.screen.At(11, 1), (Cell{' ', 0x0C}));
  EXPECT_EQ(h.screen.At(11, 2), (Cell{219, 0x0C}));
  EXPECT_EQ(h.screen.At(12, 78), (Cell{219, 0x0C}));
  EXPECT_EQ(h.screen.At(12, 79), (Cell{' ', 0x0C}));
}

// The box is 22 wide, leaving 20 between the corners, and a title needs its length plus 4 for the
// two joins and two spaces. Sixteen fits exactly and 17 is dropped for a plain line. Spare width
// is split evenly with an odd cell going right: 15 leaves 1, on the right; 10 leaves 6, three a
// side.
TEST(DrawBox, TitleWidths) {
  struct Case {
    size_t length;
    std::string top;  // the characters of the top row, title letters as T
  } cases[] = {
      {17, "\xda" + std::string(20, '\xc4') + "\xbf"},
      {16, "\xda\xb4 " + std::string(16, 'T') + " \xc3\xbf"},
      {15, "\xda\xb4 " + std::string(15, 'T') + " \xc3\xc4\xbf"},
      {10, "\xda\xc4\xc4\xc4\xb4 " + std::string(10, 'T') + " \xc3\xc4\xc4\xc4\xbf"},
  };
  for (const Case& c : cases) {
    DoorHarness h;
    h.ConnectCaller();
    lintel::BoxOptions box{.top = 2,
                           .left = 1,
                           .bottom = 4,
                           .right = 22,
                           .frame_fg = lintel::Colour::White,
                           .title = std::string(c.length, 'T'),
                           .title_fg = lintel::Colour::Yellow,
                           .title_bg = lintel::Colour::Blue};
    h.door.output().DrawBox(box);
    EXPECT_EQ(h.Row(2).substr(0, 22), c.top) << c.length;
    // DrawBox changes the options it is given: a title too long to draw is emptied in the caller's
    // own struct, so a reused struct has lost it.
    if (c.length == 17) {
      EXPECT_EQ(box.title, "");
    }
    // At 16 there is no padding, so column 4, after corner, join and space, is the first title
    // letter: yellow (14) on blue (1) makes 0x1E.
    if (c.length == 16) {
      EXPECT_EQ(h.screen.At(2, 4).attr, 0x1E);
    }
  }
}

// The box covers rows 2 to 5 and columns 2 to 10. Its shadow falls on columns 11 and 12 from row 3
// down, and on row 6 from column 4 to 12. Characters under it are kept and only their colour
// changes: yellow 14 dims to 6, while light grey 7 turns to dark grey 8.
TEST(DrawBox, ShadowRedrawsWhatTheScreenHolds) {
  DoorHarness h;
  h.ConnectCaller();
  for (int16_t r = 1; r <= 10; ++r)
    h.door.output().DisplayText(
        std::string(30, 'a'),
        {.fg = lintel::Colour::Yellow, .bg = lintel::Colour::Blue, .row = r, .column = 1});
  // One differently coloured cell in the right-hand shadow shows that both cells of a row get one
  // colour, taken from the second: the yellow 'a' at column 11 turns 0x08 with the Q, not 0x06.
  h.door.output().DisplayText("Q", {.fg = lintel::Colour::LightGrey, .row = 3, .column = 12});
  h.door.output().DrawBox({.top = 2,
                           .left = 2,
                           .bottom = 5,
                           .right = 10,
                           .style = lintel::BoxStyle::Double,
                           .frame_fg = lintel::Colour::White,
                           .shadow = lintel::Colour::Black,
                           .title_fg = lintel::Colour::Black});
  EXPECT_EQ(h.screen.At(2, 11), (Cell{'a', 0x1E}));  // the top row has no shadow
  EXPECT_EQ(h.screen.At(3, 11), (Cell{'a', 0x08}));  // last cell read is light grey: dark grey
  EXPECT_EQ(h.screen.At(3, 12), (Cell{'Q', 0x08}));
  EXPECT_EQ(h.screen.At(6, 3),
            (Cell{'a', 0x1E}));  // not shadowed: bottom shadow starts at left + 2
  EXPECT_EQ(h.screen.At(6, 4), (Cell{'a', 0x06}));
  EXPECT_EQ(h.screen.At(6, 12), (Cell{'a', 0x06}));
  EXPECT_EQ(h.screen.At(6, 13), (Cell{'a', 0x1E}));
  EXPECT_EQ(h.screen.At(3, 5), (Cell{'a', 0x1E}));  // an unfilled inside is left as it was
}

// The shadow is what the caller sees under it, whether or not the sysop watches.
TEST(DrawBox, WithTheLocalDisplayOffTheShadowStillRedrawsTheCallersScreen) {
  DoorHarness h;
  h.ConnectCaller();
  h.s().LocalDisplay = 0;
  h.door.output().DisplayText("under the shadow", {.row = 6, .column = 1});
  h.TakeSent();
  h.door.output().DrawBox(
      {.top = 2, .left = 2, .bottom = 5, .right = 10, .shadow = lintel::Colour::Black});
  // Row 6 from column 4 to 12 holds the nine characters "er the sh", which must be sent again in
  // the shadow's colour. They have to come from a record of the caller's screen, since the local
  // display is off.
  EXPECT_NE(h.TakeSent().find("\x1b[6;4f\x1b[0;37;40mer the sh\x1b[0m"), std::string::npos);
  EXPECT_EQ(lintel::DoorProbe(h.door).caller_screen().RowText(6).substr(0, 16), "under the shadow");
}

TEST(DrawLine, HorizontalDoubleLineAndJoins) {
  DoorHarness h;
  h.ConnectCaller();
  // The vertical bar is put straight on the screen, so the join at column 10 can only come from
  // DrawLine reading the cell before it writes there.
  h.screen.PutCell(1, 10, 186, 0x07);
  int16_t row = 1, column = 1, length = 80;
  h.door.output().DrawLine(row, column, length, "H", {.line_style = 2});
  // Length is passed by reference and comes back as what was drawn: 80 from column 1 is cut to 79,
  // leaving column 80 untouched.
  EXPECT_EQ(length, 79);
  EXPECT_EQ(h.screen.At(1, 1), (Cell{205, 0x0F}));
  EXPECT_EQ(h.screen.At(1, 10).ch, 206);
  EXPECT_EQ(h.screen.At(1, 79).ch, 205);
  EXPECT_EQ(h.screen.At(1, 80).ch, ' ');
}

// A crossing keeps the weight of both lines: double across single vertical gives 216, single
// across double vertical 215. An existing line running the same way is no crossing, so "h" over
// 205 simply draws 196. Lower-case directions work as well.
TEST(DrawLine, JoinTableCapsAndClamps) {
  struct Case {
    std::string direction;
    int16_t line_style;
    uint8_t existing, drawn;
  } cases[] = {{"H", 2, 186, 206}, {"H", 2, 179, 216}, {"H", 1, 186, 215},
               {"H", 1, 179, 197}, {"V", 2, 205, 206}, {"V", 2, 196, 215},
               {"V", 1, 205, 216}, {"v", 1, 196, 197}, {"h", 1, 205, 196}};
  for (const Case& c : cases) {
    DoorHarness h;
    h.ConnectCaller();
    h.screen.PutCell(5, 5, c.existing, 0x07);
    // Starting at 4 with length 3 puts the existing cell at 5 in the middle of the line, clear of
    // its ends.
    int16_t row = 4, column = 4, length = 3;
    if (c.direction == "H" || c.direction == "h") {
      row = 5;
    } else {
      column = 5;
    }
    h.door.output().DrawLine(row, column, length, c.direction,
                             {.line_style = c.line_style, .fg = lintel::Colour::LightGrey});
    EXPECT_EQ(h.screen.At(5, 5).ch, c.drawn) << c.direction << int(c.existing);
  }
  DoorHarness caps;
  int16_t row = 2, column = 2, length = 5;
  caps.door.output().DrawLine(row, column, length, "H",
                              {.cap_style = 2, .line_style = 2, .fg = lintel::Colour::LightGrey});
  EXPECT_EQ(caps.Row(2).substr(1, 5), "\xcc\xcd\xcd\xcd\xb9");
  // Ten rows from row 20 would pass row 22, the last a line may use, so length becomes 3 and the
  // closing cap lands on the shortened end at row 22.
  row = 20, column = 40, length = 10;
  caps.door.output().DrawLine(row, column, length, "V",
                              {.cap_style = 1, .line_style = 2, .fg = lintel::Colour::LightGrey});
  EXPECT_EQ(length, 3);
  EXPECT_EQ(caps.screen.At(20, 40).ch, 210);
  EXPECT_EQ(caps.screen.At(22, 40).ch, 208);
  EXPECT_EQ(caps.screen.At(23, 40).ch, ' ');
  // Each value is corrected in the caller's variable: row 25 down to 22, column 0 up to 1, and
  // length 1 up to the minimum of 2.
  row = 25, column = 0, length = 1;
  caps.door.output().DrawLine(row, column, length, "H", {.fg = lintel::Colour::LightGrey});
  EXPECT_EQ(row, 22);
  EXPECT_EQ(column, 1);
  EXPECT_EQ(length, 2);
}

TEST(DrawLine, WrongDirectionIsReported) {
  DoorHarness h;
  h.ConnectCaller();
  int16_t row = 5, column = 5, length = 5;
  // A bad direction draws no line; the message goes to the caller as ordinary output.
  h.door.output().DrawLine(row, column, length, "X", {.fg = lintel::Colour::LightGrey});
  EXPECT_NE(h.TakeSent().find("Invalid Direction! Must be H or V string variable."),
            std::string::npos);
  EXPECT_EQ(h.screen.At(5, 5).ch, ' ');
}

}  // namespace
