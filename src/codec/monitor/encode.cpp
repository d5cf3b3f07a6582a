// Encoding the monitor protocol's messages: a payload written field by field, then framed.
#include <type_traits>

#include "codec/monitor/protocol.h"
#include "codec/monitor/wire.h"

namespace platform::monitor {

using namespace wire;

namespace {

// Turns a Message into wire bytes in two steps. Encode visits the variant, notes the type code and
// appends the payload's fields to one Writer; Framed then puts a three-byte header, made with a
// second Writer, in front. The wider number writes come down to U8, low byte first, so the result
// does not depend on the host's byte order. The order of the calls is the wire layout, so changing
// it changes the protocol.
class Writer {
 public:
  void U8(uint8_t v) { out_ += static_cast<char>(v); }
  void U16(uint16_t v) {
    U8(static_cast<uint8_t>(v & 0xFF));
    U8(static_cast<uint8_t>(v >> 8));
  }
  void U32(uint32_t v) {
    U16(static_cast<uint16_t>(v & 0xFFFF));
    U16(static_cast<uint16_t>(v >> 16));
  }
  void Text(std::string_view s) {
    // The length has one byte: a 300-byte string goes out as 255 and its first 255 bytes. Uncut,
    // the length would wrap to 44 and the rest would be read as the next fields.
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
    // The cast keeps the bits of a negative number: -1 goes out as FF FF.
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

std::string Framed(uint8_t type, const std::string& payload) {
  // This limit also keeps the size within the header's 16 bits.
  if (payload.size() > kMaxPayload) return {};
  Writer w;
  w.U8(type);
  w.U16(static_cast<uint16_t>(payload.size()));
  return w.bytes() + payload;
}

}  // namespace

std::string Encode(const Message& message) {
  Writer w;
  uint8_t type = 0;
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
        } else if constexpr (std::is_same_v<T, Query>) {
          type = kQuery;
        }
      },
      message);
  return Framed(type, w.bytes());
}

}  // namespace platform::monitor
