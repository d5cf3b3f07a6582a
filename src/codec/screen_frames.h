// The frames that bring a terminal from what it shows to the local screen: changed cells
// only, CP437 as UTF-8 glyphs and PC colours as SGR.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "codec/local_screen.h"

namespace platform {

class ScreenFrames {
 public:
  // The terminal's rows and columns; false when they are not known.
  using SizeQuery = std::function<bool(int& rows, int& columns)>;
  // The bytes that bring the terminal up to `screen`, or "" when it shows that already. The
  // size is asked only when there is something to draw.
  std::string Next(const LocalScreen& screen, const SizeQuery& size);
  // Forgets what the terminal shows, so the next frame draws everything.
  void Invalidate() { valid_ = false; }
  // The terminal did not take the last frame: what it shows is unknown, the notice too.
  void Lost() {
    valid_ = false;
    too_small_ = false;
  }

 private:
  std::array<std::array<Cell, LocalScreen::kColumns>, LocalScreen::kRows> shown_{};
  bool valid_ = false;
  bool too_small_ = false;
  uint64_t generation_ = ~0ull;
  int bells_ = 0;
};

}  // namespace platform
