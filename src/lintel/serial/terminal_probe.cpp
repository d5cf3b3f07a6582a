// Telling an ANSI terminal from a plain one, and a UTF-8 terminal from a CP437 one.
#include "lintel/serial/terminal_probe.h"

#include <algorithm>

namespace lintel {

namespace {
constexpr int kReplyWaitMs = 2000;
// What is read before the deadline, a signal and the line are looked at again: a caller who
// never pauses cannot keep the probe reading.
constexpr int kBytesPerPass = 256;
// The caller's keys kept from a probe's wait; a flood beyond them is line noise.
constexpr size_t kMostTyped = 16;
constexpr int kLargestNumber = 9999;
}  // namespace

bool TerminalProbe::AnswersAnsi(const std::string& escape, int64_t wait_ms) {
  port_.Purge();
  port_.Send(escape + "[6n");
  return AwaitReport(wait_ms).begun;
}

platform::Charset TerminalProbe::ProbeCharset(int row, int column) {
  const std::string at = "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
  port_.Send(at + kProbe + "\x1b[6n");
  // A report of the very place the probe began answers an earlier request (the ANSI probe's
  // first, answered late): the probe's own answer is still to come.
  const int64_t end = clock_.MonotonicMs() + kReplyWaitMs;
  Report r;
  do {
    r = AwaitReport(end - clock_.MonotonicMs());
  } while (r.stage == Report::Stage::Whole && r.row == row && r.column == column &&
           clock_.MonotonicMs() < end);
  port_.Send(at + "\x1b[K");
  // One column: the two bytes were one character. Two: a CP437 or Latin-1 terminal drew two
  // glyphs; none: a 7-bit one dropped them. No answer: CP437, what BBS terminals speak.
  const bool whole = r.stage == Report::Stage::Whole;
  return whole && r.column - column == 1 ? platform::Charset::Utf8 : platform::Charset::Cp437;
}

TerminalProbe::Report TerminalProbe::AwaitReport(int64_t wait_ms) {
  Report r;
  port_.Flush();
  const int64_t end = clock_.MonotonicMs() + wait_ms;
  for (;;) {
    if (Signalled()) return r;
    int taken = 0;
    while (taken < kBytesPerPass && port_.BytesWaiting()) {
      Take(r, static_cast<unsigned char>(port_.ReadByte()));
      ++taken;
      if (r.stage == Report::Stage::Whole) return r;
    }
    if (port_.NotificationRaised()) return r;  // the line is gone: nothing more will come
    const int64_t left = end - clock_.MonotonicMs();
    if (left <= 0) return r;
    if (taken > 0) continue;
    const int fd[1] = {port_.Fd()};
    clock_.WaitReadable(fd, static_cast<int>(left));
    port_.Waited();
  }
}

void TerminalProbe::Take(Report& r, unsigned char b) {
  using Stage = Report::Stage;
  const bool digit = b >= '0' && b <= '9';
  switch (r.stage) {
    case Stage::Escape:
      if (b == '[') {
        r.stage = Stage::Row;
        r.begun = true;
        return;
      }
      Typed(27);
      r.stage = Stage::None;
      break;  // the byte is looked at afresh
    case Stage::Row:
      if (digit) {
        r.row = std::min(kLargestNumber, r.row * 10 + (b - '0'));
      } else if (b == ';') {
        r.stage = Stage::Column;
      } else {
        r = Report{};  // not a report after all; its bytes are no keys either
      }
      return;
    case Stage::Column:
      if (digit) {
        r.column = std::min(kLargestNumber, r.column * 10 + (b - '0'));
      } else if (b == 'R') {
        r.stage = Stage::Whole;
      } else {
        r = Report{};
      }
      return;
    case Stage::None:
    case Stage::Whole:
      break;
  }
  // A terminal on a line that drops the escape byte still answers with "[".
  if (b == 27) {
    r.stage = Stage::Escape;
  } else if (b == '[') {
    r.stage = Stage::Row;
    r.begun = true;
  } else {
    Typed(b);
  }
}

void TerminalProbe::Typed(unsigned char b) {
  if (typed_.size() < kMostTyped) typed_ += static_cast<char>(b);
}

}  // namespace lintel
