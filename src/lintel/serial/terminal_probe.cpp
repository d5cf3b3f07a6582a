// Telling an ANSI terminal from a plain one, and a UTF-8 terminal from a CP437 one.
#include "lintel/serial/terminal_probe.h"

namespace lintel {

namespace {
// U+2302 HOUSE: of neutral width, so no terminal draws it two columns wide by preference.
constexpr const char* kProbe = "\xe2\x8c\x82";
constexpr int kReplyWaitMs = 2000;
constexpr size_t kLongestReport = 65;

// The column of a cursor-position report ESC [ row ; column R, or 0.
int ReportedColumn(const std::string& reply) {
  const size_t start = reply.rfind("\x1b[");
  if (start == std::string::npos) return 0;
  const size_t semicolon = reply.find(';', start);
  const size_t end = reply.find('R', start);
  if (semicolon == std::string::npos || end == std::string::npos || end < semicolon) return 0;
  int column = 0;
  for (size_t i = semicolon + 1; i < end; ++i) {
    if (reply[i] < '0' || reply[i] > '9' || column > 999) return 0;
    column = column * 10 + (reply[i] - '0');
  }
  return column;
}
}  // namespace

bool TerminalProbe::AnswersAnsi(const std::string& escape, int64_t wait_ms) {
  port_.Purge();
  port_.Send(escape + "[6n");
  const std::string answer = AwaitReply('[', wait_ms, SIZE_MAX);
  return !answer.empty() && answer.back() == '[';
}

platform::Charset TerminalProbe::ProbeCharset(int row, int column) {
  const std::string at = "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
  port_.Purge();
  port_.Send(at + kProbe + "\x1b[6n");
  const int moved = ReportedColumn(AwaitReply('R', kReplyWaitMs, kLongestReport)) - column;
  port_.Send(at + "\x1b[K");
  port_.Purge();
  // One or two columns: the three bytes were one character. Three: three CP437 glyphs. No
  // answer, or anything else: CP437, what BBS terminals speak.
  return moved == 1 || moved == 2 ? platform::Charset::Utf8 : platform::Charset::Cp437;
}

std::string TerminalProbe::AwaitReply(char final, int64_t wait_ms, size_t most) {
  std::string reply;
  port_.Flush();
  const int64_t end = clock_.MonotonicMs() + wait_ms;
  for (;;) {
    while (port_.BytesWaiting()) {
      reply += static_cast<char>(port_.ReadByte());
      if (reply.back() == final || reply.size() >= most) return reply;
    }
    if (port_.NotificationRaised()) return reply;  // the line is gone: nothing more will come
    // The carrier test of an empty queue reads what came meanwhile: a reply it took is not
    // waited for again.
    if (port_.BytesWaiting()) continue;
    const int64_t left = end - clock_.MonotonicMs();
    if (left <= 0) return reply;
    const int fd[1] = {port_.Fd()};
    clock_.WaitReadable(fd, static_cast<int>(left));
  }
}

}  // namespace lintel
