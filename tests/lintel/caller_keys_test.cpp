// The caller's keys as they come over the line: sequences of any length swallowed, pauses
// ending what was held.
#include "lintel/serial/caller_keys.h"

#include <gtest/gtest.h>

#include "support/door_harness.h"
#include "support/door_probe.h"

namespace {

struct Arrival {
  std::string bytes;
  // Milliseconds on the harness's clock; a list must be non-empty and in time order, since Keys
  // stops by its last entry.
  int64_t at;
};

// The keys the caller's bytes make, read as the input engine reads them (every 10 ms).
std::vector<std::string> Keys(const std::vector<Arrival>& arrivals) {
  fakes::DoorHarness h;
  h.ConnectCaller(false, false);
  for (const Arrival& a : arrivals) h.Caller(a.bytes, a.at);
  lintel::CallerKeys keys;
  std::vector<std::string> got;
  // The extra 500 ms lets a held Esc or an unfinished sequence time out before the result is
  // compared.
  for (int64_t t = 0; t <= arrivals.back().at + 500; t += 10) {
    h.clock.Advance(t - h.clock.ms());
    // An empty key means nothing is ready at this moment, perhaps because bytes are being held, so
    // the outer loop asks again 10 ms later.
    for (platform::Key k; !(k = keys.Next(lintel::DoorProbe(h.door).port(), h.clock.ms())).empty();)
      got.push_back(platform::KeyBytes(k));
  }
  return got;
}

// The gaps bracket the time limits: "[A" 40 ms after Esc still makes a cursor key, but "[" after
// 200 ms is typed text. A title survives 100 ms gaps and is given up within 200, so "k" gets
// through.
TEST(CallerKeys, NoTerminalAnswerBecomesKeysAndPausesEndWhatWasHeld) {
  // The explicit length is needed because the key starts with a NUL, which would otherwise end the
  // string at once.
  const std::string up("\0H", 2);
  struct Case {
    const char* what;
    std::vector<Arrival> arrivals;
    std::vector<std::string> keys;
  } cases[] = {
      {"xterm's attributes report at the menu",
       {{"\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c", 0}, {"x", 20}},
       {"x"}},
      {"a clipboard write of 20 KB",
       {{"\x1b]52;c;" + std::string(20'000, 'A') + "\a", 0}, {"y", 5}},
       {"y"}},
      {"a DCS ended by ST", {{"\x1bP1$r0m\x1b\\z", 0}}, {"z"}},
      {"an unterminated title ends after a pause", {{"\x1b]0;title", 0}, {"k", 200}}, {"k"}},
      {"but not while it keeps coming", {{"\x1b]0;ti", 0}, {"tle", 100}, {"\a", 200}}, {}},
      {"Esc, then [ typed later",
       {{"co\x1b", 0}, {"[", 200}, {"Ald", 400}},
       {"c", "o", "\x1b", "[", "A", "l", "d"}},
      {"a cursor key whose bytes come a little apart", {{"\x1b", 0}, {"[A", 40}}, {up}},
      {"the keypad's Enter", {{"\x1bOM", 0}}, {"\r"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Keys(c.arrivals), c.keys);
  }
}

}  // namespace
