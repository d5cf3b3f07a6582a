// The monitor protocol: exact bytes, messages split anywhere, and refusal of bad input.
#include <gtest/gtest.h>

#include "codec/monitor/protocol.h"

namespace {

namespace pm = platform::monitor;
using std::string_literals::operator""s;

pm::Status SampleStatus() { return {"JANE CALLER", 55, 5, "main menu", 72, true}; }

// Sets only the first and last of the 25 x 80 cells, so a payload that is shifted or cut short
// shows at one end or the other.
pm::FullFrame SampleFrame() {
  pm::FullFrame f;
  f.cursor = {24, 80, false};
  f.bells = 2;
  f.cells[0] = {'A', 0x1E};
  f.cells[1999] = {0xDB, 0x8C};
  return f;
}

// The second run starts at column 78 and holds three cells, so it ends exactly on column 80, the
// last place a run may reach.
pm::CellRuns SampleRuns() {
  pm::CellRuns u;
  u.cursor = {3, 7, true};
  u.runs = {{1, 1, {{'x', 7}}}, {25, 78, {{'a', 0x70}, {'b', 0x70}, {'c', 0x70}}}};
  return u;
}

// Feeds the bytes in pieces of the given size and drains the decoder after each, since one piece
// may complete several messages or none. The size must not be zero, or the loop would never
// advance.
std::vector<pm::Message> Decode(pm::Direction from, const std::string& bytes, size_t chunk,
                                bool* failed = nullptr) {
  pm::Decoder d(from);
  std::vector<pm::Message> out;
  for (size_t at = 0; at < bytes.size(); at += chunk) {
    d.Feed(std::string_view(bytes).substr(at, chunk));
    while (auto m = d.Next()) out.push_back(*m);
  }
  if (failed) *failed = d.Failed();
  return out;
}

TEST(MonitorProtocol, ExactBytes) {
  struct Case {
    pm::Message message;
    std::string bytes;
  } cases[] = {
      {pm::Key{"a"},
       "\x11\x01\x00"
       "a"s},
      {pm::Key{"\0\x44"s}, "\x11\x02\x00\x00\x44"s},
      {pm::Attach{}, "\x10\x00\x00"s},
      {pm::Detach{}, "\x12\x00\x00"s},
      {pm::ShellStarted{}, "\x13\x00\x00"s},
      {pm::ShellEnded{}, "\x14\x00\x00"s},
      {pm::Query{}, "\x15\x00\x00"s},
      {pm::Status{"AB", -3, 300, "chat", 0x01020304, true},
       "\x04\x11\x00"
       "\x02"
       "AB"
       "\xFD\xFF"
       "\x2C\x01"
       "\x04"
       "chat"
       "\x04\x03\x02\x01"
       "\x01"s},
      {pm::Hello{7, 0x00123456, pm::Status{"", 1, 2, "", 3, false}},
       "\x01\x12\x00"
       "\x01"
       "\x07\x00"
       "\x56\x34\x12\x00"
       "\x00"
       "\x01\x00"
       "\x02\x00"
       "\x00"
       "\x03\x00\x00\x00"
       "\x00"s},
      {pm::CellRuns{{2, 80, true}, 1, {{2, 80, {{'z', 0x4F}}}}},
       "\x03\x0B\x00"
       "\x02\x50\x01\x01"
       "\x01\x00"
       "\x02\x50\x01"
       "z\x4F"s},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pm::Encode(c.message), c.bytes);
    const pm::Direction from =
        c.message.index() <= 3 ? pm::Direction::FromDoor : pm::Direction::FromMonitor;
    std::vector<pm::Message> back = Decode(from, c.bytes, 1);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0], c.message);
  }
  const std::string frame = pm::Encode(SampleFrame());
  ASSERT_EQ(frame.size(), 3u + 4 + 4000);
  EXPECT_EQ(frame.substr(0, 9),
            "\x02\xA4\x0F\x18\x50\x00\x02"
            "A\x1E"s);
  EXPECT_EQ(frame.substr(frame.size() - 2), "\xDB\x8C"s);
}

TEST(MonitorProtocol, MessagesSplitAnywhereOrRunTogether) {
  // The encoded messages take 41, 4007, 23 and 34 bytes, 4105 in all, so even the 4096-byte piece
  // ends inside the last Status.
  const std::vector<pm::Message> sent = {pm::Hello{1, 99, SampleStatus()}, SampleFrame(),
                                         SampleRuns(), SampleStatus()};
  std::string stream;
  for (const pm::Message& m : sent) stream += pm::Encode(m);
  for (size_t chunk : {size_t{1}, size_t{2}, size_t{7}, size_t{4096}, stream.size()}) {
    // Starts as true so that the check below passes only if Decode really stored the decoder's
    // answer.
    bool failed = true;
    EXPECT_EQ(Decode(pm::Direction::FromDoor, stream, chunk, &failed), sent) << chunk;
    EXPECT_FALSE(failed);
  }
  // A message not yet complete is waited for, not refused.
  bool failed = true;
  // Twenty bytes end inside the 41-byte Hello.
  EXPECT_TRUE(Decode(pm::Direction::FromDoor, stream.substr(0, 20), 5, &failed).empty());
  EXPECT_FALSE(failed);
}

TEST(MonitorProtocol, MalformedOrOversizedEndsTheStream) {
  const pm::Direction door = pm::Direction::FromDoor, monitor = pm::Direction::FromMonitor;
  std::string long_runs = pm::Encode(SampleRuns());
  long_runs[7] = 3;  // claims a run more than it has
  struct Case {
    const char* what;
    pm::Direction from;
    std::string bytes;
  } cases[] = {
      {"unknown type", monitor, "\x7F\x00\x00"s},
      {"a door's message from a monitor", monitor, pm::Encode(SampleStatus())},
      {"a monitor's message from a door", door, pm::Encode(pm::Key{"a"})},
      {"length past the bound", monitor, "\x11\x01\x20"s},
      {"empty key", monitor, "\x11\x00\x00"s},
      {"NUL alone", monitor, "\x11\x01\x00\x00"s},
      {"two characters", monitor,
       "\x11\x02\x00"
       "ab"s},
      {"three bytes", monitor, "\x11\x03\x00\x00\x44\x44"s},
      {"detach with a payload", monitor, "\x12\x01\x00x"s},
      {"query with a payload", monitor, "\x15\x01\x00x"s},
      {"a query from a door", door, pm::Encode(pm::Query{})},
      {"short full frame", door, "\x02\x04\x00\x01\x01\x01\x00"s},
      {"cursor row 26", door, "\x03\x06\x00\x1A\x01\x01\x00\x00\x00"s},
      {"cursor column 0", door, "\x03\x06\x00\x01\x00\x01\x00\x00\x00"s},
      {"visible 2", door, "\x03\x06\x00\x01\x01\x02\x00\x00\x00"s},
      {"run past column 80", door, "\x03\x0D\x00\x01\x01\x01\x00\x01\x00\x01\x50\x02zzzz"s},
      {"run of no cells", door, "\x03\x09\x00\x01\x01\x01\x00\x01\x00\x01\x01\x00"s},
      {"run on row 0", door, "\x03\x0B\x00\x01\x01\x01\x00\x01\x00\x00\x01\x01zz"s},
      {"run count past the runs", door, long_runs},
      {"trailing byte", door, "\x04\x0C\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"s},
      {"string past the payload", door, "\x04\x02\x00\x05x"s},
      {"other version", door, "\x01\x12\x00\x02" + std::string(17, '\0')},
  };
  for (const Case& c : cases) {
    bool failed = false;
    // Whatever follows a bad message is never read.
    EXPECT_TRUE(Decode(c.from, c.bytes + pm::Encode(pm::Detach{}), 3, &failed).empty()) << c.what;
    EXPECT_TRUE(failed) << c.what;
  }
}

// Cell i lies on row i / 80 + 1 and column i % 80 + 1, so index 79 is row 1, column 80 and index
// 80 is row 2, column 1. The unchanged cell 7 splits its neighbours into two runs.
TEST(MonitorProtocol, ChangedRunsAndTheirBound) {
  pm::Cells before{}, now{};
  now[5] = {'a', 7};
  now[6] = {'b', 7};
  now[8] = {'c', 7};
  now[79] = {'d', 7};
  now[80] = {'e', 7};  // the next row: a run never wraps
  const std::vector<pm::Run> runs = pm::ChangedRuns(before, now);
  const std::vector<pm::Run> expected = {
      {1, 6, {{'a', 7}, {'b', 7}}}, {1, 9, {{'c', 7}}}, {1, 80, {{'d', 7}}}, {2, 1, {{'e', 7}}}};
  EXPECT_EQ(runs, expected);
  EXPECT_TRUE(pm::ChangedRuns(now, now).empty());
  // The most runs a screen can have (every other cell) still fit in one message.
  now = {};
  // Every second cell gives 1000 runs of one cell, each five bytes. With the six bytes before them
  // the payload is 5006 bytes, more than a full frame, so the length bound must not fall below
  // that.
  for (size_t i = 0; i < now.size(); i += 2) now[i] = {'#', 0x1F};
  pm::CellRuns all;
  all.runs = pm::ChangedRuns(before, now);
  ASSERT_EQ(all.runs.size(), 1000u);
  EXPECT_EQ(Decode(pm::Direction::FromDoor, pm::Encode(all), 4096), std::vector<pm::Message>{all});
}

}  // namespace
