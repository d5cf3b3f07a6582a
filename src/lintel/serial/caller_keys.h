// The caller's keys as the input engine takes them: the port's bytes gathered and decoded,
// with the escape time of a network line for a lone Esc.
#pragma once

#include <cstdint>
#include <string>

#include "codec/caller_key_decoder.h"
#include "lintel/serial/serial_port.h"

namespace lintel {

class CallerKeys {
 public:
  // A lone ESC is the Esc key when nothing follows within this time, and a sequence ends when
  // nothing more of it comes within it; a sequence's bytes may come a little apart over a
  // network.
  static constexpr int64_t kEscapeTimeMs = 150;

  // The next key the caller pressed, none when none is complete. Never waits.
  platform::Key Next(SerialPort& port, int64_t now_ms);
  // Bytes the caller typed before the line's next ones (during the terminal probe).
  void Keep(const std::string& bytes);
  // Bytes are held that may still become a key.
  bool Pending() const { return !pending_.empty(); }
  void Clear();
  void SetCharset(platform::Charset charset) { charset_ = charset; }
  platform::Charset charset() const { return charset_; }

 private:
  std::string pending_;
  int64_t held_since_ = -1;
  platform::Charset charset_ = platform::Charset::Cp437;
};

}  // namespace lintel
