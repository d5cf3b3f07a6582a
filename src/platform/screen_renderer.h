// Mirrors the local-screen model onto the sysop's real terminal, redrawing changed cells only.
#pragma once

#include <string>

#include "codec/local_screen.h"
#include "codec/screen_frames.h"
#include "platform/platform.h"
#include "platform/terminal.h"

namespace platform {

class ScreenRenderer : public ScreenPresenter {
 public:
  explicit ScreenRenderer(Terminal& terminal) : terminal_(terminal) {}
  void Present(const LocalScreen& screen) override;
  // Forgets what the terminal shows, so the next Present draws everything.
  void Invalidate() { frames_.Invalidate(); }

 private:
  // Writes a frame; a terminal that does not take it is stalled until it drains.
  void Send(const std::string& frame);
  Terminal& terminal_;
  ScreenFrames frames_;
  bool stalled_ = false;
};

}  // namespace platform
