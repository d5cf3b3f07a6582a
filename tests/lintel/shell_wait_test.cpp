// The wait while the sysop is in the shell, on its own over the fakes.
#include "lintel/door/shell_wait.h"

#include <gtest/gtest.h>

#include "support/door_harness.h"
#include "support/door_probe.h"

namespace {

using lintel::ShellEnd;

TEST(ShellWait, DropsTheCallersBytesAndEndsWithTheShellTheLineOrASignal) {
  struct Case {
    const char* what;
    int64_t carrier_drop_at;
    bool signal;
    ShellEnd end;
    int64_t ended_by;
    int hangups;
  };
  // A carrier_drop_at of -1 leaves the carrier up. The signal is already pending when the wait
  // begins, so that case ends at 0 ms.
  const Case cases[] = {
      {"the shell exits", -1, false, ShellEnd::Exited, 10'000, 0},
      {"the caller hangs up", 3000, false, ShellEnd::CallEnds, 3000, 1},
      {"a signal comes", -1, true, ShellEnd::CallEnds, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fakes::DoorHarness h;
    h.ConnectCaller();
    h.shell.duration_ms = 10'000;
    h.transports.line().carrier_drop_at = c.carrier_drop_at;
    if (c.signal) h.platform.pending_signal = [] { return 1; };
    // The bytes come at 1000 ms, before the shell's exit at 10,000 and the carrier's drop at 3000.
    h.Caller("touch FILE\r", 1000);
    lintel::CallerKeys keys;
    ASSERT_TRUE(h.shell.Start());
    EXPECT_EQ(lintel::WaitForShell(h.platform, lintel::DoorProbe(h.door).port(), keys, false),
              c.end);
    EXPECT_EQ(h.clock.ms(), c.ended_by);
    // The shell is hung up once when the call ends first, and not at all when it exits by itself.
    EXPECT_EQ(h.shell.hangups, c.hangups);
    EXPECT_FALSE(keys.Pending());
    // After a signal the wait is over before the bytes arrive, so the emptied line is checked just
    // for the shell's own exit.
    if (c.end == ShellEnd::Exited) {
      EXPECT_TRUE(h.transports.line().incoming.empty());  // read, and dropped
      EXPECT_EQ(lintel::DoorProbe(h.door).port().ReadByte(), 0);
    }
  }
}

}  // namespace
