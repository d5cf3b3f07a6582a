// The terminal probe on its own: the bytes it sends, and what each kind of terminal makes of
// them.
#include "lintel/serial/terminal_probe.h"

#include <gtest/gtest.h>

#include "support/door_harness.h"

namespace {

const std::string E = "\x1b";

TEST(TerminalProbe, TheCursorsMoveOverOneCharacterTellsTheCharset) {
  struct Case {
    const char* what;
    bool answers;
    platform::Charset terminal;
    platform::Charset found;
    int64_t waited_ms;
  };
  const Case cases[] = {
      {"a UTF-8 terminal", true, platform::Charset::Utf8, platform::Charset::Utf8, 0},
      {"a CP437 terminal", true, platform::Charset::Cp437, platform::Charset::Cp437, 0},
      {"a terminal that never answers", false, platform::Charset::Utf8, platform::Charset::Cp437,
       2000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fakes::DoorHarness h;
    h.ConnectCaller(false, false);
    h.transports.line().answers_ansi = c.answers;
    h.transports.line().answer_after_probes = 0;  // the charset probe alone, no ANSI request first
    h.transports.line().terminal.set_charset(c.terminal);
    lintel::TerminalProbe probe(h.door.port(), h.clock);
    EXPECT_EQ(probe.ProbeCharset(5, 21), c.found);
    EXPECT_EQ(h.clock.ms(), c.waited_ms);
    h.door.port().Flush();
    const std::string at = E + "[5;21H";
    EXPECT_EQ(h.TakeSent(), at + "\xc3\xa3" + E + "[6n" + at + E + "[K");
  }
}

TEST(TerminalProbe, AnAnsiAnswerEndsTheWaitAndALostLineEndsItToo) {
  fakes::DoorHarness h;
  h.ConnectCaller(false, false);
  lintel::TerminalProbe probe(h.door.port(), h.clock);
  h.transports.line().answers_ansi = true;
  EXPECT_TRUE(probe.AnswersAnsi(E, 2000));
  EXPECT_EQ(h.clock.ms(), 0);
  EXPECT_EQ(h.TakeSent(), E + "[6n");

  h.transports.line().answers_ansi = false;
  h.transports.line().carrier_drop_at = 500;
  EXPECT_FALSE(probe.AnswersAnsi(E, 2000));
  EXPECT_EQ(h.clock.ms(), 500);  // not the whole two seconds
  EXPECT_TRUE(h.door.port().NotificationRaised());
}

}  // namespace
