// Encoding and decoding of the monitor protocol's messages.
#include "platform/monitor_protocol.h"

#include <type_traits>

namespace platform::monitor {

namespace {

// These values travel in the message header, so both ends must agree on them. TravelsFrom tests
// them as two ranges, 1 to 4 from the door and 16 to 20 from the monitor; a type added past either
// end needs its range widened.
enum Type : uint8_t {
  kHello = 1,
  kFullFrame = 2,
  kCellRuns = 3,
  kStatus = 4,
  kAttach = 16,
  kKey = 17,
  kDetach = 18,
  kShellStarted = 19,
  kShellEnded = 20,
};

constexpr size_t kCursorSize = 4;  // row, column, visible, bells
constexpr size_t kFramePayload = kCursorSize + 2 * kRows * kColumns;

class Writer {
 public:
  void U8(uint8_t v) { out_ += static_cast<char>(v); }
  // Low byte first: 0x1234 goes out as 34 12. U32 likewise sends its low half first.
  void U16(uint16_t v) {
    U8(static_cast<uint8_t>(v & 0xFF));
    U8(static_cast<uint8_t>(v >> 8));
  }
  void U32(uint32_t v) {
    U16(static_cast<uint16_t>(v & 0xFFFF));
    U16(static_cast<uint16_t>(v >> 16));
  }
  void Text(std::string_view s) {
    // The length goes in a single byte, so longer text is cut to its first 255 bytes.
    if (s.size() > 255) s = s.substr(0, 255);
    U8(static_cast<uint8_t>(s.size()));
    out_ += s;
  }
  void Cells(const Cell* cells, size_t count) {
    for (size_t i = 0; i < count; ++i) {
      U8(cells[i].ch);
      U8(cells[i].attr);
    }
  }
  void Frame(const Cursor& cursor, uint8_t bells) {
    U8(cursor.row);
    U8(cursor.column);
    U8(cursor.visible ? 1 : 0);
    U8(bells);
  }
  void StatusOf(const Status& s) {
    Text(s.caller);
    // A negative count travels as two's complement: -1 goes out as 0xFFFF, and Reader::StatusOf
    // casts it back through int16_t.
    U16(static_cast<uint16_t>(s.minutes_left));
    U16(static_cast<uint16_t>(s.minutes_on));
    Text(s.activity);
    U32(s.idle_seconds);
    U8(s.holds_keyboard ? 1 : 0);
  }
  const std::string& bytes() const { return out_; }

 private:
  std::string out_;
};

// Reads a payload; any read past its end, or a value out of its range, marks it bad.
class Reader {
 public:
  explicit Reader(std::string_view payload) : p_(payload) {}
  uint8_t U8() {
    // The bad mark is never cleared and the read yields 0, so callers can read a whole message
    // without checks and ask Done once at the end.
    if (at_ >= p_.size()) {
      bad_ = true;
      return 0;
    }
    return static_cast<uint8_t>(p_[at_++]);
  }
  uint16_t U16() {
    // Read in a statement of its own because the operands of | have no fixed order of evaluation,
    // and the low byte must be taken first.
    const uint16_t lo = U8();
    return static_cast<uint16_t>(lo | (U8() << 8));
  }
  uint32_t U32() {
    const uint32_t lo = U16();
    return lo | (static_cast<uint32_t>(U16()) << 16);
  }
  std::string Text() {
    const size_t n = U8();
    // at_ never passes the end, so the subtraction cannot wrap.
    if (bad_ || p_.size() - at_ < n) {
      bad_ = true;
      return {};
    }
    std::string s(p_.substr(at_, n));
    at_ += n;
    return s;
  }
  bool Flag() {
    const uint8_t v = U8();
    if (v > 1) bad_ = true;
    return v == 1;
  }
  Cell OneCell() {
    Cell c;
    c.ch = U8();
    c.attr = U8();
    return c;
  }
  void FrameHead(Cursor& cursor, uint8_t& bells) {
    cursor.row = U8();
    cursor.column = U8();
    cursor.visible = Flag();
    bells = U8();
    if (cursor.row < 1 || cursor.row > kRows || cursor.column < 1 || cursor.column > kColumns)
      bad_ = true;
  }
  Status StatusOf() {
    Status s;
    s.caller = Text();
    s.minutes_left = static_cast<int16_t>(U16());
    s.minutes_on = static_cast<int16_t>(U16());
    s.activity = Text();
    s.idle_seconds = U32();
    s.holds_keyboard = Flag();
    return s;
  }
  void Invalid() { bad_ = true; }
  // The payload was read exactly to its end and every value was in range.
  bool Done() const { return !bad_ && at_ == p_.size(); }
  size_t Left() const { return p_.size() - at_; }

 private:
  std::string_view p_;
  size_t at_ = 0;
  bool bad_ = false;
};

std::string Framed(uint8_t type, const std::string& payload) {
  // An empty result means the payload was too long. Server::Update relies on this to send a full
  // frame in place of too many runs.
  if (payload.size() > kMaxPayload) return {};
  Writer w;
  w.U8(type);
  w.U16(static_cast<uint16_t>(payload.size()));
  return w.bytes() + payload;
}

// A key is one nonzero byte, or a zero byte followed by one more byte of any value. A lone zero is
// refused.
bool ValidKey(const std::string& key) {
  if (key.size() == 1) return key[0] != '\0';
  return key.size() == 2 && key[0] == '\0';
}

std::optional<Message> Parse(uint8_t type, std::string_view payload) {
  Reader r(payload);
  Message m;
  switch (type) {
    case kHello: {
      Hello h;
      // Checked before the other fields, whose layout is known only for this version.
      if (r.U8() != kVersion) return std::nullopt;
      h.node = r.U16();
      h.pid = r.U32();
      h.status = r.StatusOf();
      m = h;
      break;
    }
    case kFullFrame: {
      if (payload.size() != kFramePayload) return std::nullopt;
      FullFrame f;
      r.FrameHead(f.cursor, f.bells);
      for (Cell& c : f.cells) c = r.OneCell();
      m = f;
      break;
    }
    case kCellRuns: {
      CellRuns f;
      r.FrameHead(f.cursor, f.bells);
      const uint16_t count = r.U16();
      // Stopping when the payload runs out keeps a large count from adding runs that are not
      // there; the comparison after the loop then refuses the message.
      for (uint16_t i = 0; i < count && r.Left() > 0; ++i) {
        Run run;
        run.row = r.U8();
        run.column = r.U8();
        const int n = r.U8();
        // A run must stay within its row. Starting at column kColumns, one cell passes (kColumns +
        // 1 - 1), while two would end at kColumns + 1 and are refused.
        if (run.row < 1 || run.row > kRows || run.column < 1 || n < 1 ||
            run.column + n - 1 > kColumns) {
          r.Invalid();
          break;
        }
        for (int k = 0; k < n; ++k) run.cells.push_back(r.OneCell());
        f.runs.push_back(std::move(run));
      }
      if (f.runs.size() != count) r.Invalid();
      m = std::move(f);
      break;
    }
    case kStatus:
      m = r.StatusOf();
      break;
    case kKey: {
      Key k{std::string(payload)};
      if (!ValidKey(k.key)) return std::nullopt;
      // Returned without asking Done: the payload was taken whole, not through the reader, so Done
      // would report unread bytes.
      return k;
    }
    // The messages without fields read nothing, so Done below refuses them if any payload came
    // along.
    case kAttach:
      m = Attach{};
      break;
    case kDetach:
      m = Detach{};
      break;
    case kShellStarted:
      m = ShellStarted{};
      break;
    case kShellEnded:
      m = ShellEnded{};
      break;
    default:
      return std::nullopt;
  }
  if (!r.Done()) return std::nullopt;
  return m;
}

bool TravelsFrom(uint8_t type, Direction from) {
  const bool door = type >= kHello && type <= kStatus;
  const bool monitor = type >= kAttach && type <= kShellEnded;
  return from == Direction::FromDoor ? door : monitor;
}

}  // namespace

std::string Encode(const Message& message) {
  Writer w;
  uint8_t type = 0;
  // The visitor both writes the payload and sets the type; the header is added afterwards, once
  // the payload's length is known.
  std::visit(
      [&](const auto& m) {
        using T = std::decay_t<decltype(m)>;
        if constexpr (std::is_same_v<T, Hello>) {
          type = kHello;
          w.U8(kVersion);
          w.U16(m.node);
          w.U32(m.pid);
          w.StatusOf(m.status);
        } else if constexpr (std::is_same_v<T, FullFrame>) {
          type = kFullFrame;
          w.Frame(m.cursor, m.bells);
          w.Cells(m.cells.data(), m.cells.size());
        } else if constexpr (std::is_same_v<T, CellRuns>) {
          type = kCellRuns;
          w.Frame(m.cursor, m.bells);
          w.U16(static_cast<uint16_t>(m.runs.size()));
          for (const Run& run : m.runs) {
            w.U8(run.row);
            w.U8(run.column);
            w.U8(static_cast<uint8_t>(run.cells.size()));
            w.Cells(run.cells.data(), run.cells.size());
          }
        } else if constexpr (std::is_same_v<T, Status>) {
          type = kStatus;
          w.StatusOf(m);
        } else if constexpr (std::is_same_v<T, Key>) {
          type = kKey;
          for (char c : m.key) w.U8(static_cast<uint8_t>(c));
        } else if constexpr (std::is_same_v<T, Attach>) {
          type = kAttach;
        } else if constexpr (std::is_same_v<T, Detach>) {
          type = kDetach;
        } else if constexpr (std::is_same_v<T, ShellStarted>) {
          type = kShellStarted;
        } else if constexpr (std::is_same_v<T, ShellEnded>) {
          type = kShellEnded;
        }
      },
      message);
  return Framed(type, w.bytes());
}

Cells CellsOf(const LocalScreen& screen) {
  Cells cells{};
  // The screen counts rows and columns from 1, the array from 0, row after row: row 2, column 1 is
  // at index kColumns.
  for (int r = 1; r <= kRows; ++r)
    for (int c = 1; c <= kColumns; ++c)
      cells[static_cast<size_t>((r - 1) * kColumns + c - 1)] = screen.At(r, c);
  return cells;
}

// If only columns 3, 4 and 7 of a row differ, the result is a run of two cells at column 3 and a
// run of one at column 7. Runs carry the new cells, with positions counted from 1.
std::vector<Run> ChangedRuns(const Cells& before, const Cells& now) {
  std::vector<Run> runs;
  for (int r = 0; r < kRows; ++r) {
    // Reset for each row, so a run never goes on into the next one, which Parse would refuse.
    Run* open = nullptr;
    for (int c = 0; c < kColumns; ++c) {
      const size_t i = static_cast<size_t>(r * kColumns + c);
      if (before[i] == now[i]) {
        open = nullptr;
        continue;
      }
      if (!open) {
        runs.push_back(Run{static_cast<uint8_t>(r + 1), static_cast<uint8_t>(c + 1), {}});
        // Taken afresh after each push_back, which may move the runs and leave older pointers
        // dangling.
        open = &runs.back();
      }
      open->cells.push_back(now[i]);
    }
  }
  return runs;
}

// Failure is final: Feed and Next do nothing afterwards, because the stream is no longer known to
// be at the start of a message.
void Decoder::Fail(std::string why) {
  failed_ = true;
  error_ = std::move(why);
  buffer_.clear();
  start_ = 0;
}

void Decoder::Feed(std::string_view bytes) {
  if (failed_) return;
  // Bytes already decoded are dropped here rather than in Next: at once when nothing is left
  // unread, otherwise only when more than kMaxPayload of them have piled up, which saves moving
  // the rest after every message.
  if (start_ > 0 && start_ == buffer_.size()) {
    buffer_.clear();
    start_ = 0;
  } else if (start_ > kMaxPayload) {
    buffer_.erase(0, start_);
    start_ = 0;
  }
  buffer_ += bytes;
}

// Gives one message per call, so a caller repeats it until it returns nothing. That means either
// that more bytes are needed or that the decoder has failed.
std::optional<Message> Decoder::Next() {
  if (failed_) return std::nullopt;
  const std::string_view rest = std::string_view(buffer_).substr(start_);
  if (rest.size() < kHeaderSize) return std::nullopt;
  const uint8_t type = static_cast<uint8_t>(rest[0]);
  // The length is low byte first: header bytes 2C 01 give 0x012C, or 300.
  const size_t length = static_cast<uint8_t>(rest[1]) | (static_cast<uint8_t>(rest[2]) << 8);
  // Type and length are checked before the payload is complete, so a bad header fails without
  // waiting for more bytes.
  if (!TravelsFrom(type, from_)) {
    Fail("unknown message type " + std::to_string(type));
    return std::nullopt;
  }
  if (length > kMaxPayload) {
    Fail("message of " + std::to_string(length) + " bytes is too long");
    return std::nullopt;
  }
  // start_ has not moved, so the next call reads the same header again with whatever Feed has
  // added.
  if (rest.size() < kHeaderSize + length) return std::nullopt;
  std::optional<Message> m = Parse(type, rest.substr(kHeaderSize, length));
  if (!m) {
    Fail("malformed message of type " + std::to_string(type));
    return std::nullopt;
  }
  start_ += kHeaderSize + length;
  return m;
}

}  // namespace platform::monitor
