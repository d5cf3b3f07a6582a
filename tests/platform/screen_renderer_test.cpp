// The renderer: the local screen on a real terminal, only changed cells redrawn.
#include "platform/screen_renderer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

namespace {

struct PtyPair {
  int master = -1, slave = -1;
  PtyPair() {
    struct winsize ws {};
    ws.ws_row = 25;
    ws.ws_col = 80;
    openpty(&master, &slave, nullptr, nullptr, &ws);
  }
  ~PtyPair() {
    close(master);
    close(slave);
  }
  std::string Drain() {
    std::string out;
    for (;;) {
      struct pollfd p {
        master, POLLIN, 0
      };
      if (poll(&p, 1, 50) <= 0) return out;
      char buffer[8192];
      ssize_t n = read(master, buffer, sizeof buffer);
      if (n <= 0) return out;
      out.append(buffer, static_cast<size_t>(n));
    }
  }
};

TEST(ScreenRenderer, DrawsEverythingOnceThenOnlyWhatChanged) {
  PtyPair pty;
  platform::LocalScreen screen;
  std::string first, second, third;
  {
    platform::Terminal terminal(pty.slave);
    platform::ScreenRenderer renderer(terminal);
    screen.PutCell(3, 5, 0xC9, 0x1E);
    renderer.Present(screen);
    first = pty.Drain();
    screen.PutCell(10, 40, 'Z', 0x8C);
    renderer.Present(screen);
    second = pty.Drain();
    renderer.Present(screen);
    third = pty.Drain();
  }
  EXPECT_NE(first.find("\x1b[?1049h"), std::string::npos);
  EXPECT_NE(first.find("\x1b[0;93;44m\xe2\x95\x94"),
            std::string::npos);  // yellow on blue, CP437 201 as UTF-8
  EXPECT_EQ(second.find("\x1b[?25l\x1b[10;40H\x1b[0;5;91;40mZ\x1b[0m"),
            0u);                  // one cell, blinking light red
  EXPECT_LT(second.size(), 60u);  // and the cursor put back: no full redraw
  EXPECT_EQ(third, "");           // nothing changed, nothing written
  EXPECT_NE(pty.Drain().find("\x1b[?1049l"), std::string::npos);  // the terminal is put back
}

// A sysop's terminal that stops reading (a paused pane) never holds the door: frames are
// dropped while it is stalled, and the whole screen is drawn once it drains.
TEST(ScreenRenderer, AStalledTerminalDropsFramesThenRedrawsInFull) {
  PtyPair pty;
  platform::LocalScreen screen;
  platform::Terminal terminal(pty.slave);
  platform::ScreenRenderer renderer(terminal);
  pty.Drain();
  // Every frame changes the whole screen, far more than the pty holds unread.
  for (int frame = 0; frame < 200; ++frame) {
    for (int r = 1; r <= 25; ++r)
      for (int c = 1; c <= 80; ++c)
        screen.PutCell(r, c, static_cast<uint8_t>('A' + frame % 26),
                       static_cast<uint8_t>(1 + frame % 7));
    renderer.Present(screen);
  }
  ASSERT_FALSE(terminal.Writable()) << "the pty should be full by now";
  pty.Drain();
  screen.PutCell(1, 1, '*', 0x07);
  renderer.Present(screen);
  const std::string redraw = pty.Drain();
  EXPECT_NE(redraw.find("\x1b[H\x1b[2J"), std::string::npos) << "drawn in full after the stall";
  EXPECT_NE(redraw.find("*"), std::string::npos);
}

}  // namespace
