// Gathering and decoding the caller's keys.
#include "lintel/serial/caller_keys.h"

namespace lintel {

namespace {
// Enough for any key; the rest stays in the port until the keys before it are taken.
constexpr size_t kGathered = 64;
}  // namespace

std::string CallerKeys::Next(SerialPort& port, int64_t now_ms) {
  while (pending_.size() < kGathered && port.BytesWaiting())
    pending_ += static_cast<char>(port.ReadByte());
  while (!pending_.empty()) {
    if (held_since_ < 0) held_since_ = now_ms;
    const bool timed_out = now_ms - held_since_ >= kEscapeTimeMs;
    const platform::DecodedKey k = platform::DecodeCallerKey(pending_, timed_out, charset_);
    if (k.need_more) return "";
    pending_.erase(0, k.consumed);
    held_since_ = -1;
    if (!k.key.empty()) return k.key;
  }
  return "";
}

void CallerKeys::Clear() {
  pending_.clear();
  held_since_ = -1;
}

}  // namespace lintel
