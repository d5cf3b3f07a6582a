// What the monitor protocol's encoder and decoder share: the type codes on the wire and the
// fixed sizes of a payload.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "codec/monitor/protocol.h"

namespace platform::monitor::wire {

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
  kQuery = 21,
};

constexpr size_t kCursorSize = 4;  // row, column, visible, bells
constexpr size_t kFramePayload = kCursorSize + 2 * kRows * kColumns;

// A key as the door's input takes it: one character (not NUL), or NUL and a scan code.
inline bool ValidKey(const std::string& key) {
  if (key.size() == 1) return key[0] != '\0';
  return key.size() == 2 && key[0] == '\0';
}

}  // namespace platform::monitor::wire
