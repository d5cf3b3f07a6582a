// What the monitors are shown: the screen as a full frame or the runs that changed, the
// status, each sent without blocking the door.
#include "lintel/monitor/publish.h"

#include <algorithm>

namespace lintel {

namespace pm = platform::monitor;

void MonitorPublisher::Publish(const platform::LocalScreen& screen, const pm::Status& status) {
  server_.SetStatus(status);
  if (shown_.empty() && server_.Attached() == 0) return;  // nobody to show, nobody to forget
  const std::vector<pm::Server::Viewer> viewers = server_.Viewers();
  // A monitor that has left is forgotten; seqs are never used again.
  std::erase_if(shown_, [&](const auto& entry) {
    return std::none_of(viewers.begin(), viewers.end(),
                        [&](const pm::Server::Viewer& v) { return v.seq == entry.first; });
  });
  pm::Cells cells{};
  bool have_cells = false;
  for (const pm::Server::Viewer& viewer : viewers) {
    Shown& shown = shown_[viewer.seq];
    if (viewer.behind) {
      shown.needs_full = true;  // it does not read: what it would get now is dropped
      continue;
    }
    if (!have_cells) {
      cells = pm::CellsOf(screen);
      have_cells = true;
    }
    Update(viewer, shown, screen, cells, status);
  }
}

void MonitorPublisher::Update(const pm::Server::Viewer& viewer, Shown& shown,
                              const platform::LocalScreen& screen, const pm::Cells& cells,
                              pm::Status status) {
  status.holds_keyboard = viewer.holds_keyboard;
  const pm::Cursor cursor{static_cast<uint8_t>(screen.CursorRow()),
                          static_cast<uint8_t>(screen.CursorColumn()), screen.CursorVisible()};
  const int bells = std::clamp(screen.Bells() - shown.bells, 0, 255);
  std::string bytes;
  if (shown.needs_full) {
    // Queued bytes are whole messages, so the full frame follows them; one that has fallen
    // behind gets it only once it has taken the rest.
    if (viewer.queued > 0) return;
    pm::FullFrame f;
    f.cursor = cursor;
    f.cells = cells;
    bytes = pm::Encode(f);
    shown.needs_full = false;
    shown.status_sent = false;
  } else if (&screen != shown.screen || screen.Generation() != shown.generation) {
    pm::CellRuns runs;
    runs.cursor = cursor;
    runs.bells = static_cast<uint8_t>(bells);
    runs.runs = pm::ChangedRuns(shown.cells, cells);
    if (!runs.runs.empty() || cursor != shown.cursor || bells > 0) {
      bytes = pm::Encode(runs);
      if (bytes.empty()) {  // too many runs for one message: the whole screen is smaller
        pm::FullFrame f;
        f.cursor = cursor;
        f.bells = static_cast<uint8_t>(bells);
        f.cells = cells;
        bytes = pm::Encode(f);
      }
    }
  }
  if (!shown.status_sent || status != shown.status) {
    bytes += pm::Encode(status);
    shown.status = status;
    shown.status_sent = true;
  }
  shown.cells = cells;
  shown.cursor = cursor;
  shown.bells = screen.Bells();
  shown.screen = &screen;
  shown.generation = screen.Generation();
  if (!bytes.empty()) server_.Send(viewer.seq, bytes);
}

}  // namespace lintel
