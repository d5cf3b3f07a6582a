// The console device: ANSI art and text on the local screen model.
#include "codec/local_screen.h"

#include <gtest/gtest.h>

namespace {

using platform::LocalScreen;

TEST(LocalScreen, RendersAPieceOfAnsiArt) {
  LocalScreen sc;
  sc.SetWindow(1, 25);
  // A framed title in colours, with cursor moves, a save and restore, and a clear to the end.
  sc.WriteConsole(
      "\x1b[2J\x1b[1;1H\x1b[0;1;33;44m\xc9\xcd\xcd\xbb\r\n"
      "\xba\x1b[5;31mHI\x1b[0;1;33;44m\xba\r\n"
      "\xc8\xcd\xcd\xbc\x1b[s\x1b[10;70H\x1b[0;32mX\x1b[u\x1b[7mR\x1b[0m\x1b[3;20Hab\x1b[2DZ\x1b["
      "K");
  EXPECT_EQ(sc.At(1, 1).ch, 0xC9);
  EXPECT_EQ(sc.At(1, 1).attr, 0x1E);  // yellow on blue
  EXPECT_EQ(sc.At(2, 2).ch, 'H');
  EXPECT_EQ(sc.At(2, 2).attr, 0x9C);  // blinking light red on blue
  EXPECT_EQ(sc.At(3, 4).ch, 0xBC);
  EXPECT_EQ(sc.At(10, 70).ch, 'X');
  EXPECT_EQ(sc.At(10, 70).attr, 0x02);
  EXPECT_EQ(sc.At(3, 5).ch, 'R');     // restored to just after the frame
  EXPECT_EQ(sc.At(3, 5).attr, 0x20);  // reversed green
  EXPECT_EQ(sc.At(3, 20).ch, 'Z');
  EXPECT_EQ(sc.At(3, 21).ch, ' ');  // cleared to the end of the line
}

TEST(LocalScreen, WrapsAtColumn80AndScrollsInsideTheWindow) {
  LocalScreen sc;
  sc.SetWindow(1, 3);
  sc.WriteConsole("top\r\n");
  sc.Locate(3, 1);
  sc.WriteConsole(std::string(80, 'a'));
  EXPECT_EQ(sc.CursorRow(), 3);  // the wrap waits for the next glyph
  sc.WriteConsole("\r\n");
  EXPECT_EQ(sc.RowText(2).substr(0, 3), "aaa");  // scrolled up once
  EXPECT_EQ(sc.RowText(1).substr(0, 3), "   ");
  sc.WriteConsole(std::string(81, 'b'));
  EXPECT_EQ(sc.RowText(3).substr(0, 1), "b");
  EXPECT_EQ(sc.At(25, 1).ch, ' ');  // rows below the window never move
}

TEST(LocalScreen, ControlCharactersAndDirectPrint) {
  LocalScreen sc;
  sc.WriteConsole("ab\bc\tx\a");
  EXPECT_EQ(sc.RowText(1).substr(0, 10), "ac      x ");
  EXPECT_EQ(sc.Bells(), 1);
  sc.Locate(24, 1);
  sc.Colour(16, 7);
  sc.Print("\x18\x19\x1a\x1b");
  EXPECT_EQ(sc.At(24, 1).ch, 0x18);  // shown as arrows, not interpreted
  EXPECT_EQ(sc.At(24, 1).attr, 0xF0);
  sc.WriteConsole("\x1b[6n");  // the cursor report request means nothing locally
  EXPECT_EQ(sc.At(24, 5).ch, ' ');
}

TEST(LocalScreen, SequenceSplitAcrossWrites) {
  LocalScreen sc;
  sc.WriteConsole("\x1b[1;3");
  sc.WriteConsole("1mR");
  EXPECT_EQ(sc.At(1, 1).attr, 0x0C);
}

}  // namespace

// Bytes in, screen out: each row writes its bytes on a fresh screen and looks at one cell and
// the cursor.
TEST(LocalScreen, BytesInScreenOut) {
  struct Case {
    const char* bytes;
    int row, column;  // the cell looked at
    char ch;
    uint8_t attr;
    int cursor_row, cursor_column;
  };
  const Case cases[] = {
      {"A", 1, 1, 'A', 0x07, 1, 2},
      {"\x1b[5;10HZ", 5, 10, 'Z', 0x07, 5, 11},
      {"\x1b[5;10fZ", 5, 10, 'Z', 0x07, 5, 11},
      {"\x1b[1;31mR", 1, 1, 'R', 0x0C, 1, 2},
      {"\x1b[44mB", 1, 1, 'B', 0x17, 1, 2},
      {"\x1b[0;1;33;44mY", 1, 1, 'Y', 0x1E, 1, 2},
      {"\x1b[7mV", 1, 1, 'V', 0x70, 1, 2},
      {"\x1b[5mK", 1, 1, 'K', 0x87, 1, 2},
      {"\x1b[1;32m\x1b[0mN", 1, 1, 'N', 0x07, 1, 2},
      {"ab\x1b[2DX", 1, 1, 'X', 0x07, 1, 2},
      {"\x1b[3;3Hq\x1b[A\x1b[Cw", 2, 5, 'w', 0x07, 2, 6},
      {"\x1b[3;3H\x1b[Bd", 4, 3, 'd', 0x07, 4, 4},
      {"x\x1b[sy\x1b[5;5H\x1b[uz", 1, 2, 'z', 0x07, 1, 3},
      {"abc\r\x1b[K", 1, 2, ' ', 0x07, 1, 1},
      {"abc\x1b[2D\x1b[0K", 1, 1, 'a', 0x07, 1, 2},
      {"a\r\nb", 2, 1, 'b', 0x07, 2, 2},
      {"\tT", 1, 9, 'T', 0x07, 1, 10},
      {"ab\bc", 1, 2, 'c', 0x07, 1, 3},
      {"\xdb", 1, 1, '\xdb', 0x07, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    LocalScreen sc;
    sc.WriteConsole(c.bytes);
    EXPECT_EQ(sc.At(c.row, c.column).ch, static_cast<uint8_t>(c.ch));
    EXPECT_EQ(sc.At(c.row, c.column).attr, c.attr);
    EXPECT_EQ(sc.CursorRow(), c.cursor_row);
    EXPECT_EQ(sc.CursorColumn(), c.cursor_column);
  }
}

// A sequence written whole in one write leaves the screen as the same bytes do one at a
// time: long parameter lists past the bytes that count, numbers past 9999, private markers,
// an escape without '[', a control byte as the final.
TEST(LocalScreen, WholeWriteMatchesByteAtATime) {
  const std::string many = "\x1b[" + std::string(70, '1') + ";31mA" + "\x1b[" +
                           std::string(63, ';') + "44mB" + "\x1b[" + std::string(64, ';') + "mC" +
                           "\x1b[" + std::string(62, '0') + "7mD";
  const std::string cases[] = {
      "\x1b[2J\x1b[3;4H\x1b[0;1;33;44mx\x1b[0m\x1b[12;40fy\x1b[1;37;41m z \x1b[0m\r\n",
      many,
      "\x1b[99999;123456Hq\x1b[00005;0010Hr\x1b[?25l\x1b[=7mS\x1b[;5Ht",
      "\x1b\x1b[5Cu\x1bXv\x1b[2\rw\x1b[1;3\x1b[32mx",
      "ab\x1b[2DZ\x1b[K\x1b[s\x1b[20;70H\x1b[5;31mQ\x1b[u\x1b[7mR\x1b[",
  };
  for (const std::string& bytes : cases) {
    SCOPED_TRACE(bytes);
    LocalScreen whole, single;
    whole.WriteConsole(bytes);
    for (char c : bytes) single.WriteConsole(std::string_view(&c, 1));
    for (int r = 1; r <= LocalScreen::kRows; ++r)
      for (int c = 1; c <= LocalScreen::kColumns; ++c)
        ASSERT_EQ(whole.At(r, c), single.At(r, c)) << "row " << r << " column " << c;
    EXPECT_EQ(whole.CursorRow(), single.CursorRow());
    EXPECT_EQ(whole.CursorColumn(), single.CursorColumn());
    EXPECT_EQ(whole.Attribute(), single.Attribute());
    // Both go on alike from the state they were left in.
    whole.WriteConsole("m|");
    single.WriteConsole("m|");
    EXPECT_EQ(whole.CursorColumn(), single.CursorColumn());
    EXPECT_EQ(whole.Attribute(), single.Attribute());
  }
}
