// The caller's output alone: a line, the two screens and the caller's record's switches.
#include "lintel/display/caller_output.h"

#include <gtest/gtest.h>

#include "platform/fake/fakes.h"

namespace {

// Checks the caller's output on a fake line with no door around it: the tests flip switches in the
// caller's record between writes, then compare the bytes sent or the two screens.
struct Output : ::testing::Test {
  fakes::FakeClock clock;
  fakes::FakeTransportFactory transports{clock};
  lintel::SerialPort port{transports};
  lintel::Caller s;
  platform::LocalScreen sysop;
  lintel::CallerOutput out{sysop, port, s};
  void SetUp() override {
    int16_t status = 0;
    port.Open(1, status, lintel::PortMode::HandedOver);
  }
};

TEST_F(Output, ALocalCallSendsNothing) {
  EXPECT_TRUE(out.Send("remote"));
  // The port stays open, so this switch alone holds the second text back.
  s.LocalMode = true;
  EXPECT_FALSE(out.Send("local"));
  port.Flush();
  EXPECT_EQ(transports.line().sent, "remote");
}

TEST_F(Output, TheSysopsScreenShowsTheCallersOnlyWhileTheLocalDisplayIsOn) {
  out.Write("A");
  s.LocalDisplay = lintel::kFalse;
  out.Write("B");
  EXPECT_EQ(out.caller_screen().RowText(1).substr(0, 2), "AB");
  EXPECT_EQ(sysop.RowText(1).substr(0, 2), "A ");
  out.cursor() = {.CursorRow = 5, .CursorColumn = 7};
  // The local display is still off, yet the sysop's cursor moves here, unlike the B above.
  out.PlaceCursor();
  EXPECT_EQ(sysop.CursorRow(), 5);
  EXPECT_EQ(out.caller_screen().CursorColumn(), 7);
}

}  // namespace
