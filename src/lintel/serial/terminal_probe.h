// Asking the caller's terminal what it is: whether it answers cursor-position reports (ANSI),
// and whether it draws UTF-8. It uses only the caller's line and the clock; a wait that sees
// the line lost ends early, and the door acts on the port's notification.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "lintel/serial/serial_port.h"
#include "platform/clock.h"
#include "platform/cp437.h"

namespace lintel {

class TerminalProbe {
 public:
  TerminalProbe(SerialPort& port, platform::Clock& clock) : port_(port), clock_(clock) {}

  // One cursor-position request (escape: the call's escape character); true when the
  // answer's "[" comes within wait_ms. The answer ends the wait as soon as it is in.
  bool AnswersAnsi(const std::string& escape, int64_t wait_ms);
  // With the caller's cursor at row, column: one three-byte character sent, then the cursor's
  // column says how many columns the terminal drew it in. The probe is wiped afterwards.
  platform::Charset ProbeCharset(int row, int column);

 private:
  // The caller's bytes up to and including `final`, waiting at most wait_ms for them
  // (most: how many bytes at the most, a reply that never ends being no reply).
  std::string AwaitReply(char final, int64_t wait_ms, size_t most);

  SerialPort& port_;
  platform::Clock& clock_;
};

}  // namespace lintel
