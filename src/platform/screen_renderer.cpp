// The renderer: the frames written to the sysop's terminal without waiting on it for long.
#include "platform/screen_renderer.h"

namespace platform {

namespace {
// How long a frame may wait for a terminal that is slow to take it; once a terminal has not
// taken a frame, frames are dropped until it drains, and then drawn in full.
constexpr int kFrameWaitMs = 50;
}  // namespace

void ScreenRenderer::Present(const LocalScreen& screen) {
  if (stalled_) {
    if (!terminal_.Writable()) return;
    stalled_ = false;
    frames_.Invalidate();
  }
  const std::string frame = frames_.Next(
      screen, [this](int& rows, int& columns) { return terminal_.Size(rows, columns); });
  if (!frame.empty()) Send(frame);
}

void ScreenRenderer::Send(const std::string& frame) {
  if (terminal_.Write(frame, kFrameWaitMs)) return;
  stalled_ = true;
  frames_.Lost();  // the notice too is drawn again
}

}  // namespace platform
