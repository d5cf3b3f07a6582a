// What the monitors are shown: the screen as a full frame or the runs that changed, the
// status, each sent without blocking the door.
#include <sys/socket.h>

#include "platform/monitor_client.h"
#include "platform/monitor_server.h"

namespace platform::monitor {

void Server::Send(Client& client, const std::string& bytes) {
  client.out += bytes;
  Flush(client);
}

bool Server::Backlogged() const {
  for (const auto& client : clients_)
    if (!client->out.empty()) return true;
  return false;
}

void Server::Flush(Client& client) {
  while (!client.out.empty()) {
    const ssize_t n = send(client.fd, client.out.data(), client.out.size(), MSG_NOSIGNAL);
    if (n <= 0) return;  // EAGAIN: later; a broken connection shows as its end on reading
    client.out.erase(0, static_cast<size_t>(n));
  }
}

void Server::Publish(const LocalScreen& screen, const Status& status) {
  status_ = status;
  if (clients_.empty()) return;
  Client* holder = Holder();
  Cells cells{};
  bool have_cells = false;
  for (auto& c : clients_) {
    if (c->seq == 0) continue;
    Flush(*c);
    if (c->out.size() > options_.send_limit) {
      c->needs_full = true;  // it does not read: what it would get now is dropped
      continue;
    }
    if (!have_cells) {
      cells = CellsOf(screen);
      have_cells = true;
    }
    Update(*c, screen, cells, c.get() == holder);
  }
}

void Server::Update(Client& client, const LocalScreen& screen, const Cells& cells, bool holder) {
  Status status = status_;
  status.holds_keyboard = holder;
  const Cursor cursor{static_cast<uint8_t>(screen.CursorRow()),
                      static_cast<uint8_t>(screen.CursorColumn()), screen.CursorVisible()};
  const int bells = std::clamp(screen.Bells() - client.bells, 0, 255);
  std::string bytes;
  if (client.needs_full) {
    // Queued bytes are whole messages, so the full frame follows them; one that has fallen
    // behind gets it only once it has taken the rest.
    if (!client.out.empty()) return;
    FullFrame f;
    f.cursor = cursor;
    f.cells = cells;
    bytes = Encode(f);
    client.needs_full = false;
    client.status_sent = false;
  } else if (&screen != client.screen || screen.Generation() != client.generation) {
    CellRuns runs;
    runs.cursor = cursor;
    runs.bells = static_cast<uint8_t>(bells);
    runs.runs = ChangedRuns(client.shown, cells);
    if (!runs.runs.empty() || cursor != client.cursor || bells > 0) {
      bytes = Encode(runs);
      if (bytes.empty()) {  // too many runs for one message: the whole screen is smaller
        FullFrame f;
        f.cursor = cursor;
        f.bells = static_cast<uint8_t>(bells);
        f.cells = cells;
        bytes = Encode(f);
      }
    }
  }
  if (!client.status_sent || status != client.status) {
    bytes += Encode(status);
    client.status = status;
    client.status_sent = true;
  }
  client.shown = cells;
  client.cursor = cursor;
  client.bells = screen.Bells();
  client.screen = &screen;
  client.generation = screen.Generation();
  if (!bytes.empty()) Send(client, bytes);
}

}  // namespace platform::monitor
