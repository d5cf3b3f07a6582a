// The console device: ANSI art and text on the local screen model.
#include "platform/local_screen.h"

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
