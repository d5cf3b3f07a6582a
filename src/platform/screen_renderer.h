// Mirrors the local-screen model onto the sysop's real terminal, redrawing changed cells only.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/local_screen.h"
#include "platform/platform.h"
#include "platform/terminal.h"

namespace platform {

class ScreenRenderer : public ScreenPresenter {
 public:
  explicit ScreenRenderer(Terminal& terminal) : terminal_(terminal) {}
  void Present(const LocalScreen& screen) override;
  // Forgets what the terminal shows, so the next Present draws everything.
  void Invalidate() { valid_ = false; }

 private:
  // Writes a frame; a terminal that does not take it is stalled until it drains.
  void Send(const std::string& frame);
  Terminal& terminal_;
  std::array<std::array<Cell, LocalScreen::kColumns>, LocalScreen::kRows> shown_{};
  bool valid_ = false;
  bool too_small_ = false;
  bool stalled_ = false;
  uint64_t generation_ = ~0ull;
  int bells_ = 0;
};

}  // namespace platform
