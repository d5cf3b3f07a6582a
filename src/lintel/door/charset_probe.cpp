// Telling a UTF-8 terminal from a CP437 one: one three-byte character, then the cursor's
// column says how many columns the terminal drew it in.
#include <string>

#include "lintel/door.h"

namespace lintel {

namespace {
// U+2302 HOUSE: of neutral width, so no terminal draws it two columns wide by preference.
constexpr const char* kProbe = "\xe2\x8c\x82";
constexpr int kReplyWaitMs = 2000;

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

void Door::SetCallerCharset(platform::Charset charset) {
  port_.SetCharset(charset);
  caller_keys_.SetCharset(charset);
}

std::string Door::AwaitReply(char final, int64_t wait_ms, size_t most) {
  std::string reply;
  port_.Flush();
  const int64_t end = p_.clock.MonotonicMs() + wait_ms;
  for (;;) {
    while (port_.BytesWaiting()) {
      reply += static_cast<char>(port_.ReadByte());
      if (reply.back() == final || reply.size() >= most) return reply;
    }
    TakeCarrierNotification();
    // The carrier test reads what is waiting: a reply it took is not waited for again.
    if (port_.BytesWaiting()) continue;
    const int64_t left = end - p_.clock.MonotonicMs();
    if (left <= 0) return reply;
    const int fd[1] = {port_.Fd()};
    p_.clock.WaitReadable(fd, static_cast<int>(left));
  }
}

void Door::DetectCharset() {
  const std::string at =
      "\x1b[" + std::to_string(s_.CursorRow) + ";" + std::to_string(s_.CursorColumn) + "H";
  port_.Purge();
  SendToCaller(at + kProbe + "\x1b[6n");
  const int moved = ReportedColumn(AwaitReply('R', kReplyWaitMs)) - s_.CursorColumn;
  SendToCaller(at + "\x1b[K");
  port_.Purge();
  // One or two columns: the three bytes were one character. Three: three CP437 glyphs. No
  // answer, or anything else: CP437, what BBS terminals speak.
  SetCallerCharset(moved == 1 || moved == 2 ? platform::Charset::Utf8 : platform::Charset::Cp437);
}

}  // namespace lintel
