// Gathering and decoding the caller's keys.
#include "lintel/serial/caller_keys.h"

namespace lintel {

namespace {
// No key is longer; a sequence that has not ended by then is dropped by the decoder.
constexpr size_t kLongestKey = 16;
}  // namespace

// Bytes are taken from the port one at a time and only as far as the key needs them, so
// what the caller typed after it stays in the port (a purge still finds it there).
std::string CallerKeys::Next(SerialPort& port, int64_t now_ms) {
  for (;;) {
    if (pending_.empty()) {
      if (!port.BytesWaiting()) return "";
      pending_ += static_cast<char>(port.ReadByte());
      held_since_ = now_ms;
    }
    platform::DecodedKey k = platform::DecodeCallerKey(pending_, false, charset_);
    if (k.need_more) {
      if (pending_.size() < kLongestKey && port.BytesWaiting()) {
        pending_ += static_cast<char>(port.ReadByte());
        continue;
      }
      if (now_ms - held_since_ < kEscapeTimeMs) return "";
      k = platform::DecodeCallerKey(pending_, true, charset_);
    }
    pending_.erase(0, k.consumed);
    held_since_ = now_ms;
    if (!k.key.empty()) return k.key;
  }
}

void CallerKeys::Clear() {
  pending_.clear();
  held_since_ = -1;
}

}  // namespace lintel
