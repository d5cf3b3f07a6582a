// The terminal probe on its own: the bytes it sends, and what each kind of terminal makes of
// them.
#include "lintel/serial/terminal_probe.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/transport_factory.h"
#include "support/door_harness.h"
#include "support/door_probe.h"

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
    lintel::TerminalProbe probe(lintel::DoorProbe(h.door).port(), h.clock);
    EXPECT_EQ(probe.ProbeCharset(5, 21), c.found);
    EXPECT_EQ(h.clock.ms(), c.waited_ms);
    lintel::DoorProbe(h.door).port().Flush();
    const std::string at = E + "[5;21H";
    EXPECT_EQ(h.TakeSent(), at + "\xc3\xa3" + E + "[6n" + at + E + "[K");
  }
}

TEST(TerminalProbe, AnAnsiAnswerEndsTheWaitAndALostLineEndsItToo) {
  fakes::DoorHarness h;
  h.ConnectCaller(false, false);
  lintel::TerminalProbe probe(lintel::DoorProbe(h.door).port(), h.clock);
  h.transports.line().answers_ansi = true;
  EXPECT_TRUE(probe.AnswersAnsi(E, 2000));
  EXPECT_EQ(h.clock.ms(), 0);
  EXPECT_EQ(h.TakeSent(), E + "[6n");

  h.transports.line().answers_ansi = false;
  h.transports.line().carrier_drop_at = 500;
  EXPECT_FALSE(probe.AnswersAnsi(E, 2000));
  EXPECT_EQ(h.clock.ms(), 500);  // not the whole two seconds
  EXPECT_TRUE(lintel::DoorProbe(h.door).port().NotificationRaised());
}

}  // namespace

namespace {

using platform::Charset;

// A reply split after its "[" (a slow line), keys typed before and after it, and a reply that
// never ends (a flood): the probe reads the report whole and keeps the caller's keys.
TEST(TerminalProbe, ASplitReportIsOneAndTypedKeysAreKept) {
  fakes::DoorHarness h;
  h.ConnectCaller(false, false);
  lintel::TerminalProbe probe(lintel::DoorProbe(h.door).port(), h.clock);
  h.Caller("a", 5);
  h.Caller(E + "[", 10);
  h.Caller("1;1R", 300);
  EXPECT_TRUE(probe.AnswersAnsi(E, 2000));
  EXPECT_EQ(h.clock.ms(), 300);
  h.Caller(E + "[5;", 400);
  h.Caller("22Rb", 700);
  EXPECT_EQ(probe.ProbeCharset(5, 21), Charset::Utf8);
  EXPECT_EQ(h.clock.ms(), 700);
  EXPECT_EQ(probe.typed(), "a");
  EXPECT_TRUE(lintel::DoorProbe(h.door).port().BytesWaiting())
      << "the b typed after the answer stays";
}

TEST(TerminalProbe, AFloodEndsTheWaitOnTimeAndKeepsAFewBytes) {
  fakes::DoorHarness h;
  h.ConnectCaller(false, false);
  lintel::TerminalProbe probe(lintel::DoorProbe(h.door).port(), h.clock);
  for (int64_t at = 0; at < 3000; at += 10) h.Caller(std::string(300, 'x') + E + "[9", at);
  probe.AnswersAnsi(E, 2000);
  EXPECT_GE(h.clock.ms(), 2000);
  EXPECT_LT(h.clock.ms(), 2020);
  EXPECT_EQ(probe.typed(), std::string(16, 'x'));
}

// The cursor's move over the probe's character: one column is UTF-8; two (CP437, Latin-1, a
// wide glyph), none (a 7-bit terminal) or no whole answer is not.
TEST(TerminalProbe, OnlyAOneColumnMoveIsUtf8) {
  const std::pair<std::string, Charset> cases[] = {
      {E + "[5;22R", Charset::Utf8},
      {E + "[5;23R", Charset::Cp437},
      {E + "[5;21R", Charset::Cp437},
      {E + "[5;24R", Charset::Cp437},
      {E + "[5;22", Charset::Cp437},
      {"[5;22R", Charset::Utf8},
      // A late answer to the ANSI probe's first request comes first, then the probe's own.
      {E + "[5;21R" + E + "[5;22R", Charset::Utf8},
  };
  for (const auto& [reply, found] : cases) {
    SCOPED_TRACE(testing::PrintToString(reply));
    fakes::DoorHarness h;
    h.ConnectCaller(false, false);
    h.Caller(reply, 10);
    lintel::TerminalProbe probe(lintel::DoorProbe(h.door).port(), h.clock);
    EXPECT_EQ(probe.ProbeCharset(5, 21), found);
  }
}

// The carrier test of an empty queue may read the reply that came while the door waited: the
// count it gives is the one after that read, so the probe never sleeps over an answer it holds.
TEST(SerialPort, BytesWaitingCountsWhatTheCarrierTestRead) {
  int pair[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
  fakes::FakeEnvironment env;
  env.vars["LINTEL_COMM_FD"] = std::to_string(pair[0]);
  platform::RealTransportFactory factory(env, nullptr);
  lintel::SerialPort port(factory);
  int16_t status = 0;
  port.Open(1, status, lintel::PortMode::HandedOver);
  for (int i = 0; i < 20; ++i) {
    EXPECT_FALSE(port.CarrierLost());
    ASSERT_EQ(write(pair[1], "k", 1), 1);
    port.Waited();                     // the reply ends the probe's wait
    EXPECT_FALSE(port.CarrierLost());  // and the carrier test reads it
    EXPECT_TRUE(port.BytesWaiting()) << i;
    EXPECT_EQ(port.ReadByte(), 'k');
  }
  port.Close();
  close(pair[0]);
  close(pair[1]);
}

}  // namespace
