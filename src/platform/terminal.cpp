// Raw mode and restoration of the sysop's terminal.
#include "platform/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace platform {

namespace {
// Holds the sysop's terminal in raw mode on the alternate screen for the object's lifetime. The
// constructor saves settings and descriptor flags, SetRaw switches between the two modes, and the
// destructor puts everything back. Output goes through Write, which relies on the descriptor being
// non-blocking to keep its time limit.
constexpr const char* kEnter = "\x1b[?1049h\x1b[?7l\x1b[H\x1b[2J";
constexpr const char* kLeave = "\x1b[0m\x1b[?7h\x1b[?25h\x1b[?1049l";

int64_t NowMs() {
  struct timespec ts {};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1'000'000;
}
}  // namespace

Terminal::Terminal(int fd) : fd_(fd) {
  tcgetattr(fd_, &saved_);
  flags_ = fcntl(fd_, F_GETFL);
  if (flags_ >= 0) fcntl(fd_, F_SETFL, flags_ | O_NONBLOCK);
  SetRaw(true);
}

Terminal::~Terminal() {
  // Leaves raw mode while the descriptor is still non-blocking, so a terminal that has stopped
  // reading cannot hang the exit.
  SetRaw(false);
  if (flags_ >= 0) fcntl(fd_, F_SETFL, flags_);
}

void Terminal::SetRaw(bool raw) {
  // Makes repeated calls harmless: after SetRaw(false), the destructor does not send kLeave again.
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

bool Terminal::Writable() const {
  struct pollfd p {
    fd_, POLLOUT, 0
  };
  return poll(&p, 1, 0) > 0 && (p.revents & POLLOUT);
}

bool Terminal::Write(const std::string& bytes, int wait_ms) const {
  size_t done = 0;
  // One deadline covers the whole write, however many pieces it takes: with 1000 ms, a first wait
  // of 400 leaves 600. With wait_ms 0 the first EAGAIN returns false.
  const int64_t end = NowMs() + wait_ms;
  while (done < bytes.size()) {
    ssize_t n = write(fd_, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      const int64_t left = end - NowMs();
      if (left <= 0) return false;
      struct pollfd p {
        fd_, POLLOUT, 0
      };
      poll(&p, 1, static_cast<int>(left));
      continue;
    }
    return false;
  }
  return true;
}

}  // namespace platform
