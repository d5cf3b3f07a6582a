// The attached session: frames in, keys out, the shell in the monitor's own terminal.
#include "monitor/session.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "platform/interactive_shell.h"
#include "platform/screen_renderer.h"
#include "platform/signals.h"
#include "platform/system_services.h"
#include "platform/terminal.h"
#include "platform/terminal_keyboard.h"

namespace sysmon {

namespace pm = platform::monitor;

namespace {
constexpr const char* kWatching = " Watching only: another monitor has the keys ";

// Both kinds of screen update end here, after their cells are written. Each bell counted by the
// door becomes one Beep.
void PlaceCursor(const pm::Cursor& cursor, int bells, platform::LocalScreen& screen) {
  screen.Locate(cursor.row, cursor.column);
  screen.ShowCursor(cursor.visible);
  for (int i = 0; i < bells; ++i) screen.Beep();
}

// Sends everything, however many calls it takes. After false, part of the bytes may already have
// gone out, so the message cannot simply be sent again.
bool SendAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    // MSG_NOSIGNAL turns a closed connection into an error return; otherwise SIGPIPE could end the
    // monitor.
    const ssize_t n = send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n > 0) {
      done += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
      struct pollfd p {
        fd, POLLOUT, 0
      };
      // A door that takes nothing for a second counts as lost, so the session does not hang on it.
      if (poll(&p, 1, 1000) <= 0) return false;
      continue;
    }
    return false;
  }
  return true;
}

// The node's side of the session: reads what the door sends into the model.
class Link {
 public:
  // Keeps a reference, so the node must outlive the link.
  explicit Link(Node& node) : node_(node) {}
  // Reads what has arrived; false once the door has gone or sent what cannot be read.
  bool Read(platform::LocalScreen& screen) {
    char buffer[16384];
    // Reads until the socket has no more to give, which relies on a non-blocking descriptor. Each
    // piece is decoded at once, so a close found later does not lose the updates before it.
    for (;;) {
      const ssize_t n = recv(node_.fd, buffer, sizeof buffer, 0);
      if (n == 0) return false;
      if (n < 0) {
        if (errno != EAGAIN && errno != EINTR) return false;
        break;
      }
      node_.decoder.Feed(std::string_view(buffer, static_cast<size_t>(n)));
      if (!Drain(screen)) return false;
    }
    // Needed even when nothing new arrived: messages that came along with the greeting may still
    // be waiting in the decoder.
    return Drain(screen);
  }
  // A status replaces the one before it; everything else goes to ApplyUpdate, whose false for
  // other kinds of message is ignored, so those are skipped.
  bool Drain(platform::LocalScreen& screen) {
    while (std::optional<pm::Message> m = node_.decoder.Next()) {
      if (const pm::Status* s = std::get_if<pm::Status>(&*m)) {
        status_ = *s;
        got_status_ = true;
      } else {
        ApplyUpdate(*m, screen);
      }
    }
    return !node_.decoder.Failed();
  }
  bool Send(const pm::Message& m) { return SendAll(node_.fd, pm::Encode(m)); }
  // Nothing is drawn before the first frame and status: a blank screen says nothing.
  bool Ready() const { return got_status_; }
  // Until the first status says otherwise, a monitor only watches.
  bool Holder() const { return got_status_ && status_.holds_keyboard; }

 private:
  Node& node_;
  pm::Status status_;
  bool got_status_ = false;
};
}  // namespace

bool ApplyUpdate(const pm::Message& message, platform::LocalScreen& screen) {
  if (const pm::FullFrame* f = std::get_if<pm::FullFrame>(&message)) {
    for (int r = 1; r <= pm::kRows; ++r)
      for (int c = 1; c <= pm::kColumns; ++c) {
        // Screen rows and columns count from 1, the cells from 0 row by row: row 2, column 1 is
        // index kColumns.
        const platform::Cell& cell = f->cells[static_cast<size_t>((r - 1) * pm::kColumns + c - 1)];
        screen.PutCell(r, c, cell.ch, cell.attr);
      }
    PlaceCursor(f->cursor, f->bells, screen);
    return true;
  }
  if (const pm::CellRuns* u = std::get_if<pm::CellRuns>(&message)) {
    for (const pm::Run& run : u->runs)
      for (size_t i = 0; i < run.cells.size(); ++i)
        screen.PutCell(run.row, run.column + static_cast<int>(i), run.cells[i].ch,
                       run.cells[i].attr);
    PlaceCursor(u->cursor, u->bells, screen);
    return true;
  }
  return false;
}

platform::LocalScreen WatcherView(const platform::LocalScreen& screen) {
  // The notice goes on a copy, so the model keeps the door's own last row and can be shown
  // unchanged once this monitor gets the keys.
  platform::LocalScreen view = screen;
  const std::string notice = kWatching;
  // Right-aligned on the last row: with 80 columns the 45-character notice runs from column 36 to
  // 80.
  const int first = pm::kColumns - static_cast<int>(notice.size()) + 1;
  for (size_t i = 0; i < notice.size(); ++i)
    view.PutCell(pm::kRows, first + static_cast<int>(i), static_cast<uint8_t>(notice[i]), 0x4F);
  return view;
}

int RunSession(Node& node, int tty, std::string& farewell) {
  const std::string name = "node " + std::to_string(node.hello.node);
  platform::InstallSignalHandlers();
  Link link(node);
  // Attaching comes before the terminal is taken over, so a failure here leaves it untouched.
  if (!link.Send(pm::Attach{})) {
    farewell = name + ": the door closed the connection\n";
    return 1;
  }
  platform::SystemClock clock;
  platform::LocalScreen model;
  enum class End { Detached, CallEnded, BadData, Signal, TerminalGone } end = End::Detached;
  {
    // The inner block destroys the shell, keyboard, renderer and terminal before the function
    // returns, so the caller can print the farewell on a terminal the session has let go.
    platform::Terminal terminal(tty);
    platform::ScreenRenderer renderer(terminal);
    platform::TerminalKeyboard keyboard(terminal, clock);
    // Called with true when the monitor takes the terminal back: raw mode returns and the picture
    // is drawn afresh over what the shell left.
    platform::InteractiveShell shell(tty, [&](bool back) {
      terminal.SetRaw(back);
      if (back) renderer.Invalidate();
    });
    bool was_holder = false;
    int rows = 0, columns = 0;
    terminal.Size(rows, columns);
    // Use this rather than link.Read where a failure ends the session, as it also records why: a
    // failed decoder means bad data, anything else that the call ended.
    auto read_door = [&]() -> bool {
      if (link.Read(model)) return true;
      end = node.decoder.Failed() ? End::BadData : End::CallEnded;
      return false;
    };
    // F5: the sysop's shell runs here, as the sysop's own user, while the door waits for it.
    auto run_shell = [&]() -> bool {
      // If the door cannot be told, no shell starts; reading then shows whether the session is
      // over.
      if (!link.Send(pm::ShellStarted{})) return read_door();
      bool door_there = true;
      if (shell.Start()) {
        while (shell.Running()) {
          // A signal hangs up the shell but does not leave the loop, which waits until the shell
          // has stopped. The main loop then finds the signal still pending and ends.
          if (platform::PendingSignal() != 0) shell.HangUp();
          // The door's updates are still taken in while the shell runs. After it has gone, -1
          // makes poll ignore that entry; a closed socket would otherwise wake it constantly.
          struct pollfd p[2] = {{shell.Fd(), POLLIN, 0}, {door_there ? node.fd : -1, POLLIN, 0}};
          poll(p, 2, 1000);
          if (door_there && (p[1].revents & (POLLIN | POLLHUP | POLLERR)))
            door_there = link.Read(model);
        }
      }
      renderer.Invalidate();
      // Reading once more sets the reason for the end, which the plain link.Read above does not.
      if (!door_there) return read_door();
      link.Send(pm::ShellEnded{});
      return true;
    };
    for (bool going = true; going;) {
      if (platform::PendingSignal() != 0) {
        end = End::Signal;
        break;
      }
      const bool holder = link.Holder();
      // Gaining or losing the keys removes or adds the notice, so the whole picture is drawn
      // again.
      if (holder != was_holder) renderer.Invalidate();
      was_holder = holder;
      int now_rows = 0, now_columns = 0;
      if (terminal.Size(now_rows, now_columns) && (now_rows != rows || now_columns != columns)) {
        rows = now_rows;
        columns = now_columns;
        renderer.Invalidate();
      }
      if (link.Ready()) renderer.Present(holder ? model : WatcherView(model));

      struct pollfd p[2] = {{keyboard.Fd(), POLLIN, 0}, {node.fd, POLLIN, 0}};
      // A lone Esc becomes the key after a moment; a new window size is seen within a second.
      poll(p, 2, keyboard.HasPending() ? 30 : 1000);
      // The door is read before the keys, so a status that hands over the keyboard already counts
      // for the keys typed in this round.
      if ((p[1].revents & (POLLIN | POLLHUP | POLLERR)) && !read_door()) break;
      for (platform::Key key = keyboard.ReadKey(); !key.empty(); key = keyboard.ReadKey()) {
        // Tested before the holder check, so a monitor that only watches can detach too.
        if (key == platform::Key::Char(kDetachKey)) {
          link.Send(pm::Detach{});
          end = End::Detached;
          going = false;
          break;
        }
        // Asked anew for each key, not taken from holder above: a read after a failed send may
        // have changed it.
        if (!link.Holder()) continue;  // a watcher's keys go nowhere
        if (key == platform::Key::F5) {
          if (!run_shell()) going = false;
          // Keys typed after F5 wait for the next round, when the screen has been drawn again.
          break;
        }
        const std::string bytes = platform::KeyBytes(key);  // the wire's form
        if (bytes.empty()) continue;
        // After a failed send the key is dropped; the session ends only if reading fails as well.
        if (!link.Send(pm::Key{bytes}) && !read_door()) {
          going = false;
          break;
        }
      }
      // Checked after the key loop, so keys that arrived before the terminal closed are still
      // handled.
      if (keyboard.Closed()) {
        end = End::TerminalGone;
        break;
      }
    }
  }
  switch (end) {
    case End::Detached:
      farewell = "Detached from " + name + "; the call goes on.\n";
      return 0;
    case End::CallEnded:
      farewell = "The call on " + name + " has ended.\n";
      return 0;
    // The one ending inside the loop that returns 1; a call that ended, a detach, a signal and a
    // lost terminal all return 0.
    case End::BadData:
      farewell = name + " sent what the monitor cannot read (" + node.decoder.Error() + ")\n";
      return 1;
    case End::Signal:
    case End::TerminalGone:
      farewell = "Left " + name + "; the call goes on.\n";
      return 0;
  }
  return 0;
}

}  // namespace sysmon
