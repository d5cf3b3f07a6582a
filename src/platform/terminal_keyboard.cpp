// Reads the sysop's terminal without waiting; a lone ESC is the Esc key after ~30 ms.
#include "platform/terminal_keyboard.h"

#include <poll.h>
#include <unistd.h>

#include "codec/key_decoder.h"

namespace platform {

namespace {
// Turns the terminal's bytes into keys in two stages: Gather appends raw bytes to pending_, and
// decoding takes them off its front. Holds decodes ahead into ready_, which ReadKey empties first,
// so keys keep their typed order.
constexpr int64_t kEscapeTimeMs = 30;
}

void TerminalKeyboard::Gather() {
  if (!closed_) {
    struct pollfd p {
      terminal_.Fd(), POLLIN, 0
    };
    if (poll(&p, 1, 0) > 0) {
      char buffer[64];
      ssize_t n = read(terminal_.Fd(), buffer, sizeof buffer);
      if (n > 0) {
        pending_.append(buffer, static_cast<size_t>(n));
      } else if (n == 0 || (p.revents & (POLLHUP | POLLERR))) {
        // Here poll reported something but read gave no bytes. A failed read without hang-up or
        // error leaves the keyboard open.
        closed_ = true;
      }
    }
  }
}

bool TerminalKeyboard::Holds(Key key) {
  Gather();
  while (!pending_.empty()) {
    DecodedKey k = DecodeKey(pending_, false);
    // An unfinished sequence stays in pending_; only ReadKey applies the time limit.
    if (k.need_more) break;
    pending_.erase(0, k.consumed);
    escape_since_ = -1;
    if (!k.key.empty()) ready_.push_back(k.key);
  }
  for (const Key& k : ready_)
    if (k == key) return true;
  return false;
}

Key TerminalKeyboard::ReadKey() {
  Gather();
  if (!ready_.empty()) {
    const Key key = ready_.front();
    ready_.pop_front();
    return key;
  }
  while (!pending_.empty()) {
    int64_t now = clock_.MonotonicMs();
    // Timing starts when ReadKey first sees the ESC, not on arrival: seen at 1000, it times out
    // from 1030.
    if (pending_[0] == 27 && escape_since_ < 0) escape_since_ = now;
    bool timed_out = escape_since_ >= 0 && now - escape_since_ >= kEscapeTimeMs;
    DecodedKey k = DecodeKey(pending_, timed_out);
    if (k.need_more) return {};
    pending_.erase(0, k.consumed);
    escape_since_ = -1;
    if (!k.key.empty()) return k.key;
  }
  return {};
}

}  // namespace platform
