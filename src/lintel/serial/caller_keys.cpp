// Gathering and decoding the caller's keys.
#include "lintel/serial/caller_keys.h"

namespace lintel {

namespace {
// No key is longer; a longer control sequence is held cut down as it comes.
constexpr size_t kLongestKey = 16;
// The bytes one call looks at the most: a sequence that never ends hands control back.
constexpr int kMostBytesPerCall = 4096;
}  // namespace

// Bytes are taken from the port one at a time and only as far as the key needs them, so
// what the caller typed after it stays in the port (a purge still finds it there).
platform::Key CallerKeys::Next(SerialPort& port, int64_t now_ms) {
  for (int taken = 0;;) {
    if (pending_.empty()) {
      if (taken >= kMostBytesPerCall || !port.BytesWaiting()) return {};
      pending_ += static_cast<char>(port.ReadByte());
      ++taken;
      held_since_ = now_ms;
    }
    platform::DecodedKey k = platform::DecodeCallerKey(pending_, false, charset_);
    if (k.need_more) {
      // A pause ends what was held before the next byte is looked at: an Esc and a "[" typed
      // apart are two keys, and an unterminated sequence swallows no key after the pause.
      const bool paused = now_ms - held_since_ >= kEscapeTimeMs;
      if (pending_.size() >= kLongestKey) pending_ = platform::ShortenSequence(pending_);
      if (!paused && taken < kMostBytesPerCall && port.BytesWaiting()) {
        pending_ += static_cast<char>(port.ReadByte());
        ++taken;
        held_since_ = now_ms;
        continue;
      }
      if (!paused) return {};
      k = platform::DecodeCallerKey(pending_, true, charset_);
    }
    pending_.erase(0, k.consumed);
    held_since_ = now_ms;
    if (!k.key.empty()) return k.key;
  }
}

void CallerKeys::Keep(const std::string& bytes) { pending_.insert(0, bytes); }

void CallerKeys::Clear() {
  pending_.clear();
  held_since_ = -1;
}

}  // namespace lintel
