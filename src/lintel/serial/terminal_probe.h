// Asking the caller's terminal what it is: whether it answers cursor-position reports (ANSI),
// and whether it draws UTF-8. It uses only the caller's line, the clock and the signals; a wait
// ends at its deadline whatever keeps arriving, early when the line is lost or a signal comes,
// and holds a few bytes at the most. The door acts on the port's notification and the signal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "codec/cp437.h"
#include "lintel/serial/serial_port.h"
#include "platform/clock.h"

namespace lintel {

class TerminalProbe {
 public:
  TerminalProbe(SerialPort& port, platform::Clock& clock, int (*pending_signal)() = nullptr)
      : port_(port), clock_(clock), pending_signal_(pending_signal) {}

  // One cursor-position request (escape: the call's escape character); true when an answer
  // begins within wait_ms. The wait ends as soon as the answer is whole.
  bool AnswersAnsi(const std::string& escape, int64_t wait_ms);
  // With the caller's cursor at row, column: one character sent whose two bytes are printable
  // in CP437 and in ISO-8859-1 alike, then the cursor's column says whether the terminal drew
  // them as one character (UTF-8) or two. The probe is wiped afterwards.
  platform::Charset ProbeCharset(int row, int column);
  // What the caller typed while the probe waited (the first few bytes), for the keys that
  // follow: the probe throws away no key.
  const std::string& typed() const { return typed_; }

  // The bytes of the charset probe's character.
  static constexpr const char* kProbe = "\xc3\xa3";

 private:
  // A cursor-position report ESC [ row ; column R as it comes in, byte by byte.
  struct Report {
    enum class Stage { None, Escape, Row, Column, Whole } stage = Stage::None;
    int row = 0, column = 0;
    bool begun = false;  // its "[" has come
  };
  // Reads the caller's bytes into one report for at most wait_ms.
  Report AwaitReport(int64_t wait_ms);
  void Take(Report& r, unsigned char b);
  void Typed(unsigned char b);
  bool Signalled() const { return pending_signal_ && pending_signal_() != 0; }

  SerialPort& port_;
  platform::Clock& clock_;
  int (*pending_signal_)();
  std::string typed_;
};

}  // namespace lintel
