// The screen as the monitor protocol carries it: all its cells, and the runs that changed.
#include "codec/monitor/protocol.h"

namespace platform::monitor {

Cells CellsOf(const LocalScreen& screen) {
  Cells cells{};
  for (int r = 1; r <= kRows; ++r)
    for (int c = 1; c <= kColumns; ++c)
      cells[static_cast<size_t>((r - 1) * kColumns + c - 1)] = screen.At(r, c);
  return cells;
}

std::vector<Run> ChangedRuns(const Cells& before, const Cells& now) {
  std::vector<Run> runs;
  for (int r = 0; r < kRows; ++r) {
    Run* open = nullptr;
    for (int c = 0; c < kColumns; ++c) {
      const size_t i = static_cast<size_t>(r * kColumns + c);
      if (before[i] == now[i]) {
        open = nullptr;
        continue;
      }
      if (!open) {
        runs.push_back(Run{static_cast<uint8_t>(r + 1), static_cast<uint8_t>(c + 1), {}});
        open = &runs.back();
      }
      open->cells.push_back(now[i]);
    }
  }
  return runs;
}

}  // namespace platform::monitor
