// The sysop's monitor protocol: the messages between a door and curalex-monitor over a Unix
// socket, and their byte encoding.
//
// Every message is framed as
//   offset 0  type     1 byte
//   offset 1  length   2 bytes, little-endian: the payload's size, at most kMaxPayload
//   offset 3  payload  `length` bytes
// Strings in a payload are a 1-byte length and that many bytes. Numbers are little-endian.
//
// Door to monitor:
//   Hello      (1) version 1 byte (kVersion), node u16, pid u32, then a Status payload
//   FullFrame  (2) cursor row u8 (1-25), column u8 (1-80), visible u8 (0/1), bells u8,
//                  then 2000 cells of character u8 and attribute u8, row by row
//   CellRuns   (3) cursor row, column, visible, bells as FullFrame, run count u16, and each run:
//                  row u8, first column u8, count u8 (>= 1, not past column 80), count cells
//   Status     (4) caller string, minutes left i16, minutes on i16, activity string,
//                  idle seconds u32, holds keyboard u8 (0/1)
// Monitor to door:
//   Attach     (16) empty: the monitor wants the screen (a lister only reads Hello)
//   Key        (17) the key as the door's input takes it: one character (not NUL), or NUL and
//                   a scan code
//   Detach     (18) empty
//   ShellStarted (19), ShellEnded (20) empty: the sysop's shell runs in the monitor's terminal
//   Query      (21) empty: sent at once on connecting by a lister (who's online), which wants
//                   only the greeting: the door closes the connection after its Hello and never
//                   counts it as attached. A door that does not know it ends the connection
//                   as for any unknown type, after the Hello it sent on accepting.
//
// A decoder refuses for good (the connection is ended) an unknown type, a type that does not
// travel in its direction, a length past kMaxPayload, and a payload of the wrong shape.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "codec/local_screen.h"

namespace platform::monitor {

constexpr uint8_t kVersion = 1;
constexpr size_t kHeaderSize = 3;
constexpr size_t kMaxPayload = 8192;
constexpr int kRows = LocalScreen::kRows;
constexpr int kColumns = LocalScreen::kColumns;

using Cells = std::array<Cell, static_cast<size_t>(kRows* kColumns)>;

struct Status {
  std::string caller;  // at most 255 bytes are sent
  int16_t minutes_left = 0;
  int16_t minutes_on = 0;
  std::string activity;
  uint32_t idle_seconds = 0;
  bool holds_keyboard = false;
  bool operator==(const Status&) const = default;
};

struct Hello {
  uint16_t node = 0;
  uint32_t pid = 0;
  Status status;
  bool operator==(const Hello&) const = default;
};

struct Cursor {
  uint8_t row = 1, column = 1;
  bool visible = true;
  bool operator==(const Cursor&) const = default;
};

struct FullFrame {
  Cursor cursor;
  uint8_t bells = 0;  // beeps since the last frame
  Cells cells{};
  bool operator==(const FullFrame&) const = default;
};

struct Run {
  uint8_t row = 1, column = 1;
  std::vector<Cell> cells;
  bool operator==(const Run&) const = default;
};

struct CellRuns {
  Cursor cursor;
  uint8_t bells = 0;
  std::vector<Run> runs;
  bool operator==(const CellRuns&) const = default;
};

struct Attach {
  bool operator==(const Attach&) const = default;
};
struct Key {
  std::string key;
  bool operator==(const Key&) const = default;
};
struct Detach {
  bool operator==(const Detach&) const = default;
};
struct ShellStarted {
  bool operator==(const ShellStarted&) const = default;
};
struct ShellEnded {
  bool operator==(const ShellEnded&) const = default;
};
struct Query {
  bool operator==(const Query&) const = default;
};

using Message = std::variant<Hello, FullFrame, CellRuns, Status, Attach, Key, Detach, ShellStarted,
                             ShellEnded, Query>;

// The encoded message, header included. A CellRuns too large for one message is not
// encoded (empty result): send a FullFrame instead.
std::string Encode(const Message& message);

// The cells of a screen model, row by row.
Cells CellsOf(const LocalScreen& screen);
// The runs of cells that differ between what a monitor has and what the screen shows now.
std::vector<Run> ChangedRuns(const Cells& before, const Cells& now);

enum class Direction { FromDoor, FromMonitor };

// Takes the bytes of a stream in chunks of any size and gives the messages in them.
class Decoder {
 public:
  explicit Decoder(Direction from) : from_(from) {}
  void Feed(std::string_view bytes);
  // The next complete message, or nothing when more bytes are needed or the stream is bad.
  std::optional<Message> Next();
  // True once the stream held a malformed or oversized message; it stays so.
  bool Failed() const { return failed_; }
  const std::string& Error() const { return error_; }

 private:
  void Fail(std::string why);
  Direction from_;
  std::string buffer_;
  size_t start_ = 0;  // where the next message begins in buffer_
  bool failed_ = false;
  std::string error_;
};

}  // namespace platform::monitor
