// The Enter prompt and the file display.
#include <gtest/gtest.h>

#include "support/door_harness.h"

namespace {

using fakes::DoorHarness;

// At the bottom row a line break would scroll the caller's screen. The prompt is placed by cursor
// position instead, then wiped after Enter, leaving row 23 blank and the cursor back at its first
// column.
TEST(PressEnter, AnsiCallerAtTheBottomRow) {
  DoorHarness h;
  h.ConnectCaller();
  h.cursor().CursorRow = 23;
  h.cursor().CursorColumn = 9;
  h.Caller("\r");
  h.door.PressEnter();
  const std::string sent = h.TakeSent();
  EXPECT_NE(
      sent.find("\x1b[23;26f\x1b[1;31;40m Press (\x1b[0m\x1b[1;37;40m\x1b[5;37;40mENTER\x1b[0m"
                "\x1b[1;31;40m) to Continue \x1b[0m"),
      std::string::npos);
  EXPECT_EQ(sent.find("\r\n", sent.find("Continue")),
            std::string::npos);  // no line break after Enter
  EXPECT_EQ(h.Row(23), std::string(80, ' '));
  EXPECT_EQ(h.cursor().CursorRow, 23);
  EXPECT_EQ(h.cursor().CursorColumn, 1);
}

// Without ANSI the prompt cannot be placed or erased: a line break and 27 spaces put it on the
// next row, where it stays.
TEST(PressEnter, PlainCallerKeepsThePromptBelowTheText) {
  DoorHarness h;
  h.ConnectCaller(false, false);
  h.cursor().CursorRow = 10;
  h.Caller("\r");
  h.door.PressEnter();
  EXPECT_EQ(h.TakeSent(), "\r\n" + std::string(27, ' ') + " Press (ENTER) to Continue ");
  EXPECT_EQ(h.cursor().CursorRow, 11);
}

// The last byte of a file is never sent. 300 bytes are read as 256 + 44 and go out as 256 + 43; a
// file of one byte sends nothing.
TEST(ShowFile, BlocksAndTheHeldBackLastByte) {
  std::string data;
  for (int i = 0; i < 600; ++i) data += static_cast<char>('A' + i % 26);
  struct Case {
    size_t size;
    std::vector<size_t> sends;
  } cases[] = {{300, {256, 43}}, {1, {}}, {0, {}}, {256, {255}}, {257, {256}}, {512, {256, 255}}};
  for (const Case& c : cases) {
    DoorHarness h;
    h.ConnectCaller();
    h.Write("TITLE.ANS", data.substr(0, c.size));
    std::string name = "  title.ans ";
    h.door.ShowFile(name);
    // ShowFile trims the caller's string in place.
    EXPECT_EQ(name, "title.ans");
    EXPECT_EQ(h.TakeSent(), data.substr(0, c.size ? c.size - 1 : 0));
    // Read in blocks of 256, sent in one write once the door waits.
    size_t sent = 0;
    for (size_t n : c.sends) sent += n;
    EXPECT_EQ(h.transports.line().send_sizes,
              sent ? std::vector<size_t>{sent} : std::vector<size_t>{})
        << c.size;
  }
}

// The caller sees a message with a bell, and ShowFile returns normally after about two seconds.
TEST(ShowFile, MissingFileIsNotAnError) {
  DoorHarness h;
  h.ConnectCaller(false, false);
  h.door.ShowFile("cur.ans");
  EXPECT_EQ(h.TakeSent(), "\r\nFile not found!\a\r\n");
  EXPECT_NEAR(h.clock.ms(), 1977, 2);
}

}  // namespace
