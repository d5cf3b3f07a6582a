// The machine services: big letters, delays, attributes and the machine report.
#include <gtest/gtest.h>

#include "lintel/sysinfo/machine_services.h"
#include "support/door_harness.h"

namespace {

using fakes::DoorHarness;

TEST(MachineServices, BigTextCoversItsBlockAndLeavesClearBitsAlone) {
  DoorHarness h;
  h.screen.SetWindow(1, 25);
  for (int r = 1; r <= 25; ++r) h.screen.PutCell(r, 1, '.', 0x07);
  // The ground is filled with dots first, so a cell that BigText blanks or recolours by mistake
  // differs from the dot and fails the check below.
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c) h.screen.PutCell(r, c, '.', 0x07);
  h.door.output().BigText("ERROR!", "#", {.row = 8, .column = 20}, 207);
  // The bounds start outside the screen so that the first '#' found replaces them. If nothing were
  // drawn they would still pass the four limits, so it is the count per letter that catches a
  // blank result.
  int top = 99, bottom = 0, left = 99, right = 0;
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c) {
      const platform::Cell& cell = h.screen.At(r, c);
      if (cell.ch == '#') {
        EXPECT_EQ(cell.attr, 207);
        top = std::min(top, r), bottom = std::max(bottom, r);
        left = std::min(left, c), right = std::max(right, c);
      } else {
        EXPECT_EQ(cell, (platform::Cell{'.', 0x07}));
      }
    }
  EXPECT_GE(top, 8);
  EXPECT_LE(bottom, 15);
  EXPECT_GE(left, 20);
  // Six letters of 8 columns from column 20 end at 20 + 48 - 1 = 67.
  EXPECT_LE(right, 67);
  // Every letter draws inside its own 8 x 8 block.
  for (int letter = 0; letter < 6; ++letter) {
    int set = 0;
    for (int r = 8; r <= 15; ++r)
      for (int c = 20 + letter * 8; c < 28 + letter * 8; ++c) set += h.screen.At(r, c).ch == '#';
    EXPECT_GT(set, 5) << letter;
  }
  h.door.output().BigText("", "#", {}, 7);
  h.door.output().BigText("I", "", {}, 7);
  EXPECT_EQ(h.screen.At(1, 4).ch, 219);  // an empty fill draws full blocks
}

TEST(MachineServices, DelayCountsTimerTicks) {
  DoorHarness h;
  h.door.Delay(0);
  EXPECT_EQ(h.clock.ms(), 0);
  h.door.Delay(3);
  // Each second counts as 18 whole ticks, so 3 seconds wait 54 ticks, about 2966 ms.
  EXPECT_NEAR(h.clock.ms(), 54 * 1000.0 / 18.2065, 1.0);
  DoorHarness key;
  // Without the key, 2 seconds would be 36 ticks, about 1977 ms.
  key.keyboard.Type("x", 500);
  key.door.Delay(2, true);
  EXPECT_LT(key.clock.ms(), 600);  // a local key ends it early
}

TEST(MachineServices, AttributesAndReport) {
  // Foreground 31 is 15 plus 16 for blinking, and blinking moves to bit 7: 15 + 4 * 16 + 128 =
  // 207.
  EXPECT_EQ(lintel::MakeAttribute(31, 4), 207);
  EXPECT_EQ(lintel::MakeAttribute(15, 1), 31);
  EXPECT_EQ(lintel::SplitAttribute(207), std::make_pair(31, 4));
  fakes::FakeMachine dos1;
  // A major version of 0 must be reported as DOS 1.
  dos1.facts = {0, 0, 1};
  EXPECT_EQ(lintel::DosVersion(dos1).major, 1);
  EXPECT_EQ(lintel::DosVersion(dos1).minor, 0);
  DoorHarness h;
  h.machine.facts = {5, 0, 4};
  EXPECT_EQ(h.door.SystemReport(),
            (std::vector<std::string>{" Dos Version :  5  0 ", " CPU : 80386 to 80486",
                                      " Share.EXE Active."}));
}

TEST(MachineServices, FileCanBeOpened) {
  DoorHarness h;
  h.Write("Title.ANS", "x");
  EXPECT_TRUE(h.door.FileCanBeOpened("title.ans"));
  EXPECT_FALSE(h.door.FileCanBeOpened(""));
  EXPECT_FALSE(h.door.FileCanBeOpened("missing.ans"));
  EXPECT_FALSE(h.door.FileCanBeOpened(h.dir.path().string()));  // a directory is no file
  // The whole name is used, however long: no cut at 79 characters.
  const std::string name(79, 'N');
  h.Write(name, "x");
  // The name asked for has 86 characters; cut at 79 it would match the file just written.
  EXPECT_FALSE(h.door.FileCanBeOpened(name + "IGNORED"));
  const std::string folder(60, 'D'), deep = folder + "/" + std::string(40, 'f');
  std::filesystem::create_directory(h.Path(folder));
  h.Write(deep, "x");
  EXPECT_TRUE(h.door.FileCanBeOpened(deep));
}

TEST(MachineServices, LocalBackspace) {
  DoorHarness h;
  h.screen.Locate(3, 1);
  // Column 1 wraps to the end of the row above, and the top left corner stays put.
  EXPECT_EQ(h.door.LocalBackspace(), std::make_pair(2, 80));
  h.screen.Locate(1, 1);
  EXPECT_EQ(h.door.LocalBackspace(), std::make_pair(1, 1));
}

}  // namespace
