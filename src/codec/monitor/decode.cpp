// Decoding the monitor protocol's messages: frames cut from a byte stream, each payload read
// field by field and refused whole when its shape is wrong.
#include "codec/monitor/protocol.h"
#include "codec/monitor/wire.h"

namespace platform::monitor {

using namespace wire;

namespace {

// Reads a payload; any read past its end, or a value out of its range, marks it bad.
class Reader {
 public:
  // Only a view is kept, so the payload must outlive the reader.
  explicit Reader(std::string_view payload) : p_(payload) {}
  uint8_t U8() {
    if (at_ >= p_.size()) {
      // The mark is never cleared and later reads go on giving 0, so callers can read a whole
      // message and ask Done once at the end.
      bad_ = true;
      return 0;
    }
    return static_cast<uint8_t>(p_[at_++]);
  }
  uint16_t U16() {
    // Low byte first: 0x34 0x12 is 0x1234. It is read in a statement of its own because the
    // operands of | have no fixed order of evaluation.
    const uint16_t lo = U8();
    return static_cast<uint16_t>(lo | (U8() << 8));
  }
  uint32_t U32() {
    const uint32_t lo = U16();
    return lo | (static_cast<uint32_t>(U16()) << 16);
  }
  std::string Text() {
    const size_t n = U8();
    // The position never passes the end, so the subtraction cannot wrap below zero.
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
    // The sixteen bits are taken as signed, so 0xFF 0xFF is -1.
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

std::optional<Message> Parse(uint8_t type, std::string_view payload) {
  Reader r(payload);
  Message m;
  switch (type) {
    case kHello: {
      Hello h;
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
      for (uint16_t i = 0; i < count && r.Left() > 0; ++i) {
        Run run;
        run.row = r.U8();
        run.column = r.U8();
        const int n = r.U8();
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
      return k;
    }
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
    case kQuery:
      m = Query{};
      break;
    default:
      return std::nullopt;
  }
  if (!r.Done()) return std::nullopt;
  return m;
}

bool TravelsFrom(uint8_t type, Direction from) {
  const bool door = type >= kHello && type <= kStatus;
  const bool monitor = type >= kAttach && type <= kQuery;
  return from == Direction::FromDoor ? door : monitor;
}

}  // namespace

void Decoder::Fail(std::string why) {
  // Failure is final: Feed then ignores its input and Next gives nothing. The stream has no marker
  // to find the next frame by once a header cannot be believed.
  failed_ = true;
  error_ = std::move(why);
  buffer_.clear();
  start_ = 0;
}

void Decoder::Feed(std::string_view bytes) {
  if (failed_) return;
  // Read bytes are removed only when all are read or more than kMaxPayload have piled up, so the
  // rest is not moved for every message.
  if (start_ > 0 && start_ == buffer_.size()) {
    buffer_.clear();
    start_ = 0;
  } else if (start_ > kMaxPayload) {
    buffer_.erase(0, start_);
    start_ = 0;
  }
  buffer_ += bytes;
}

std::optional<Message> Decoder::Next() {
  if (failed_) return std::nullopt;
  const std::string_view rest = std::string_view(buffer_).substr(start_);
  if (rest.size() < kHeaderSize) return std::nullopt;
  const uint8_t type = static_cast<uint8_t>(rest[0]);
  // Low byte first: 0x2C 0x01 is a length of 300, the header not counted.
  const size_t length = static_cast<uint8_t>(rest[1]) | (static_cast<uint8_t>(rest[2]) << 8);
  // Type and length are judged from the header alone, before waiting for a payload that might
  // never come.
  if (!TravelsFrom(type, from_)) {
    Fail("unknown message type " + std::to_string(type));
    return std::nullopt;
  }
  if (length > kMaxPayload) {
    Fail("message of " + std::to_string(length) + " bytes is too long");
    return std::nullopt;
  }
  // Nothing has been taken yet, so a later call reads the same header again once more bytes are
  // fed.
  if (rest.size() < kHeaderSize + length) return std::nullopt;
  std::optional<Message> m = Parse(type, rest.substr(kHeaderSize, length));
  if (!m) {
    Fail("malformed message of type " + std::to_string(type));
    return std::nullopt;
  }
  // One message per call; the caller repeats until nothing comes back.
  start_ += kHeaderSize + length;
  return m;
}

}  // namespace platform::monitor
