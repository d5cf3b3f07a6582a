// DetectTerminal: whether the caller's terminal speaks ANSI, and in which character set it is
// spoken to (asked of the terminal, or as the command line says).
#include "lintel/door.h"
#include "lintel/serial/terminal_probe.h"

namespace lintel {

void Door::SetCallerCharset(platform::Charset charset) {
  port_.SetCharset(charset);
  caller_keys_.SetCharset(charset);
}

void Door::DetectTerminal() {
  if (s_.LocalMode) {
    s_.AnsiEnabled = true;
    return;
  }
  const CommandLine::CharsetChoice charset = command_line_.charset;
  if (charset != CommandLine::CharsetChoice::Probe)
    SetCallerCharset(charset == CommandLine::CharsetChoice::Utf8 ? platform::Charset::Utf8
                                                                 : platform::Charset::Cp437);
  TerminalProbe probe(port_, p_.clock);
  for (int attempt = 0; attempt < 2; ++attempt) {
    const bool ansi = probe.AnswersAnsi(s_.EscapeChar, DelayMs(2));
    TakeCarrierNotification();
    if (ansi) {
      s_.AnsiEnabled = true;
      port_.Purge();
      // A terminal that answers cursor reports can say how it draws a UTF-8 character.
      if (charset == CommandLine::CharsetChoice::Probe) {
        SetCallerCharset(probe.ProbeCharset(s_.CursorRow, s_.CursorColumn));
        TakeCarrierNotification();
      }
      return;
    }
  }
}

}  // namespace lintel
