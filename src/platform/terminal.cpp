// Raw mode and restoration of the sysop's terminal.
#include "platform/terminal.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/signals.h"

namespace platform {

namespace {
constexpr const char* kEnter = "\x1b[?1049h\x1b[?7l\x1b[H\x1b[2J";
constexpr const char* kLeave = "\x1b[0m\x1b[?7h\x1b[?25h\x1b[?1049l";
}  // namespace

Terminal::Terminal(int fd) : fd_(fd) {
  tcgetattr(fd_, &saved_);
  SetEmergencyRestore(fd_, &saved_, kLeave);
  SetRaw(true);
}

Terminal::~Terminal() {
  SetRaw(false);
  ClearEmergencyRestore();
}

void Terminal::SetRaw(bool raw) {
  if (raw == raw_) return;
  if (raw) {
    struct termios t = saved_;
    cfmakeraw(&t);
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    tcsetattr(fd_, TCSANOW, &t);
    Write(kEnter);
  } else {
    Write(kLeave);
    tcsetattr(fd_, TCSANOW, &saved_);
  }
  raw_ = raw;
}

bool Terminal::Size(int& rows, int& columns) const {
  struct winsize ws {};
  if (ioctl(fd_, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0) return false;
  rows = ws.ws_row;
  columns = ws.ws_col;
  return true;
}

void Terminal::Write(const std::string& bytes) const {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

}  // namespace platform
