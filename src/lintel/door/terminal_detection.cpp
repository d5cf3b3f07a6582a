// DetectTerminal: whether the caller's terminal speaks ANSI, and in which character set it is
// spoken to (asked of the terminal, or as the command line says).
#include "codec/local_screen.h"
#include "lintel/call/door_settings.h"
#include "lintel/caller.h"
#include "lintel/display/caller_output.h"
#include "lintel/display/door_cursor.h"
#include "lintel/display/door_output.h"
#include "lintel/door.h"
#include "lintel/door/command_line.h"
#include "lintel/serial/caller_keys.h"
#include "lintel/serial/serial_port.h"
#include "lintel/serial/terminal_probe.h"
#include "lintel/sysinfo/machine_services.h"
#include "platform/platform.h"

namespace lintel {

void Door::SetCallerCharset(platform::Charset charset) {
  port_.SetCharset(charset);
  caller_keys_.SetCharset(charset);
}

void Door::RedrawGlyphs() {
  const int16_t row = cursor_.CursorRow, column = cursor_.CursorColumn;
  for (int r = 1; r <= layout::kLastTextRow; ++r) {
    for (int c = 1; c <= platform::LocalScreen::kColumns; ++c) {
      const platform::Cell cell = out_.caller_screen().At(r, c);
      if (cell.ch < 0x80) continue;
      const auto [fg, bg] = SplitAttribute(cell.attr);
      output_.DisplayText(std::string(1, static_cast<char>(cell.ch)),
                          {.fg = static_cast<Colour>(fg & 15),
                           .bg = static_cast<Colour>(bg),
                           .blink = fg > 15,
                           .row = r,
                           .column = c});
    }
  }
  cursor_.CursorRow = row;
  cursor_.CursorColumn = column;
  out_.PlaceCursor();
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
  TerminalProbe probe(port_, p_.clock, p_.pending_signal);
  // A signal or a lost line during a wait ends the call at once, flood or not.
  auto act_on_what_came = [&] {
    TakeCarrierNotification();
    if (p_.pending_signal && p_.pending_signal() != 0) HandleCarrierLoss();
  };
  for (int attempt = 0; attempt < 2; ++attempt) {
    const bool ansi = probe.AnswersAnsi(settings_.EscapeChar, DelayMs(2));
    act_on_what_came();
    if (!ansi) continue;
    s_.AnsiEnabled = true;
    // A terminal that answers cursor reports can say how it draws a UTF-8 character.
    if (charset == CommandLine::CharsetChoice::Probe) {
      const platform::Charset found = probe.ProbeCharset(cursor_.CursorRow, cursor_.CursorColumn);
      act_on_what_came();
      SetCallerCharset(found);
      if (found == platform::Charset::Utf8) RedrawGlyphs();
    }
    break;
  }
  // The keys typed while the terminal was asked are the caller's first keys.
  caller_keys_.Keep(probe.typed());
}

}  // namespace lintel
