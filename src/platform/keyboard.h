// The local keyboard seam: the sysop's keys as the input engine expects them.
#pragma once

#include "codec/key.h"

namespace platform {

class LocalKeyboard {
 public:
  virtual ~LocalKeyboard() = default;
  // The next key, none when no key is waiting. Never waits.
  virtual Key ReadKey() = 0;
  // A descriptor to wait on, or -1.
  virtual int Fd() const = 0;
  // True while bytes are held that may still become a key (a lone ESC).
  virtual bool HasPending() const { return false; }
  // Reads what has arrived, keeping it for ReadKey, and tells whether `key` is among it.
  virtual bool Holds(Key key) {
    (void)key;
    return false;
  }
  // True when keys can arrive at all (there is a sysop's terminal).
  virtual bool Present() const { return true; }
};

}  // namespace platform
