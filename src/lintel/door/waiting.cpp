// Waiting: the one wait of every loop that waits for a key, and Delay.
#include <algorithm>
#include <span>
#include <vector>

#include "codec/local_screen.h"
#include "lintel/caller.h"
#include "lintel/door.h"
#include "lintel/door/command_line.h"
#include "lintel/door/monitor_link.h"
#include "lintel/serial/serial_port.h"
#include "platform/platform.h"
#include "platform/signals.h"

namespace lintel {

namespace {
// With a reading the wait is on the wall clock, aimed from that reading.
bool Wait(platform::Clock& clock, std::span<const int> fds, int timeout_ms,
          const platform::WallReading* wall_from) {
  if (wall_from) return clock.WaitReadableOnWallClock(fds, *wall_from, timeout_ms);
  clock.WaitReadable(fds, timeout_ms);
  return false;
}
}  // namespace

bool Door::WaitForKeys(int timeout_ms, bool caller_too, const platform::WallReading* wall_from) {
  // A send the line is slow to take reads the sysop's keyboard and monitor, looking for F8:
  // what it read is waiting already, and its descriptors no longer wake the wait.
  const bool keys_before = p_.keyboard.HasPending();
  const uint64_t monitor_before = monitor_.Changes();
  port_.Flush();  // what the caller is to see goes out before the door waits
  if ((!keys_before && p_.keyboard.HasPending()) || monitor_.Changes() != monitor_before)
    timeout_ms = 0;
  TakeCarrierNotification();
  p_.presenter.Present(p_.screen);
  const int caller = caller_too && !s_.LocalMode ? port_.Fd() : -1;
  // The signals' descriptor closes the race of a signal that comes just before the wait.
  if (!monitor_.IsOpen()) {
    const int parent = s_.LocalMode ? -1 : p_.parent_gone_fd;  // the BBS's end
    const int own[4] = {caller, p_.keyboard.Fd(), p_.signal_fd, parent};
    const bool changed = Wait(p_.clock, own, timeout_ms, wall_from);
    if (caller >= 0) port_.Waited();
    TakeWakes();
    return changed;
  }
  if (monitor_.Attached() > 0) monitor_.Publish();
  // The monitor's socket and connections (and the BBS's end) are more descriptors of the same
  // wait: no timer.
  const std::vector<int>& fds = monitor_.WaitFds(caller, p_.keyboard.Fd(), p_.signal_fd);
  const int64_t start = wall_from ? wall_from->monotonic_ms : p_.clock.MonotonicMs();
  const bool changed = Wait(p_.clock, fds, timeout_ms, wall_from);
  if (caller >= 0) port_.Waited();
  TakeWakes();
  // A wait that ran its full time found nothing readable, so an idle node does nothing for
  // its monitor; nor does one that a key ended while the monitor's descriptors (after the
  // caller's, the keyboard's and the signals') stayed quiet. A connection that came just then
  // keeps its descriptor readable: the next wait ends at once and takes it.
  const bool monitor_woke = std::any_of(fds.begin() + std::min<size_t>(3, fds.size()), fds.end(),
                                        [&](int fd) { return p_.clock.WasReadable(fd); });
  if (p_.clock.MonotonicMs() - start < timeout_ms && monitor_woke) monitor_.Service();
  return changed;
}

void Door::TakeWakes() {
  // Only what the wait found readable is read: a key costs no empty read of the signals' pipe
  // and no look at the BBS's end. What came after the wait stays readable for the next one.
  if (p_.signal_fd >= 0 && p_.clock.WasReadable(p_.signal_fd)) platform::DrainSignalWake();
  if (p_.clock.WasReadable(p_.parent_gone_fd)) NoteParentGone();
}

namespace {
// One "second" is 18 ticks of the PC timer, which ticks 18.2065 times a second.
constexpr double kTickMs = 1000.0 / 18.2065;
}  // namespace

int64_t Door::DelayMs(int seconds) { return static_cast<int64_t>(seconds * 18 * kTickMs + 0.5); }

void Door::NoteParentGone() {
  // Asked only after a wait, which its descriptor ends: the input loop's passes that do not
  // wait look at a flag, not at the BBS.
  if (!s_.LocalMode && !parent_gone_ && p_.parent_gone) parent_gone_ = p_.parent_gone();
}

void Door::FailurePause(int seconds, bool local_key_ends) {
  if (seconds <= 0 || command_line_.check) return;
  port_.Flush();
  p_.presenter.Present(p_.screen);
  monitor_.Publish();
  // Nobody is left to read the screen once the line is gone or the BBS says stop.
  auto gone = [&] {
    return (p_.pending_signal && p_.pending_signal() != 0) ||
           (port_.IsOpen() && port_.CarrierLost()) || parent_gone_;
  };
  const int64_t end = p_.clock.MonotonicMs() + DelayMs(seconds);
  const int64_t chunk = local_key_ends ? 50 : 1000;  // the monitor's keys are looked for too
  bool caller_quiet = false;  // the caller's bytes woke the wait once: they are not looked at
  for (int64_t left = end - p_.clock.MonotonicMs(); left > 0; left = end - p_.clock.MonotonicMs()) {
    if (gone()) return;
    const int caller = port_.IsOpen() && !caller_quiet ? port_.Fd() : -1;
    const int fds[4] = {caller, local_key_ends ? p_.keyboard.Fd() : -1, p_.signal_fd,
                        p_.parent_gone_fd};
    const int64_t before = p_.clock.MonotonicMs();
    p_.clock.WaitReadable(fds, static_cast<int>(std::min(left, chunk)));
    if (caller >= 0) port_.Waited();
    if (p_.signal_fd >= 0) platform::DrainSignalWake();
    NoteParentGone();
    if (local_key_ends && !ReadLocalKey().empty()) return;
    if (caller >= 0 && p_.clock.MonotonicMs() - before < std::min(left, chunk))
      caller_quiet = !port_.CarrierLost();
  }
}

void Door::Delay(int seconds, bool local_key_ends) {
  // /CHECK shows no screen, so there is nothing to wait for.
  if (seconds <= 0 || command_line_.check) return;
  port_.Flush();
  TakeCarrierNotification();
  p_.presenter.Present(p_.screen);
  monitor_.Publish();
  const int64_t total = DelayMs(seconds);
  if (!local_key_ends) {
    p_.clock.SleepMs(total);
    return;
  }
  const int64_t end = p_.clock.MonotonicMs() + total;
  for (int64_t left = total; left > 0; left = end - p_.clock.MonotonicMs()) {
    WaitForKeys(static_cast<int>(std::min<int64_t>(left, 50)), false);
    if (!ReadLocalKey().empty()) return;
  }
}

}  // namespace lintel
