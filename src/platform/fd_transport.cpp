// Reading and writing the caller's descriptors; carrier from DCD where a device reports it,
// otherwise from hang-up, end of file and write errors.
#include "platform/fd_transport.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "platform/signals.h"

namespace platform {

namespace {
// A poll this recent still tells the truth about what is waiting.
constexpr int64_t kFreshUs = 500;

int64_t NowUs() {
  struct timespec ts {};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1'000'000 + ts.tv_nsec / 1000;
}
}  // namespace

FdTransport::FdTransport(int in, int out, bool owned, bool serial, SendLimits limits)
    : in_(in), out_(out), owned_(owned), serial_(serial), limits_(limits) {
  // Writes must never block: a caller who stops reading is a lost carrier after the deadline,
  // not a node frozen for ever. The flag is shared with the BBS, so it is put back.
  out_flags_ = fcntl(out_, F_GETFL);
  if (out_flags_ >= 0 && !(out_flags_ & O_NONBLOCK)) fcntl(out_, F_SETFL, out_flags_ | O_NONBLOCK);
  // A BBS that hands the caller over on a pty may leave it in line mode, where the caller's
  // keys would wait for Enter and be echoed by the kernel: the door wants every byte as it
  // comes, and puts the line back as it found it.
  if (!owned_ && isatty(in_) && tcgetattr(in_, &saved_) == 0) {
    struct termios raw = saved_;
    cfmakeraw(&raw);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    restore_ = tcsetattr(in_, TCSANOW, &raw) == 0;
  }
}

FdTransport::~FdTransport() {
  // A line that is gone may never drain: put the modes back without waiting for it.
  if (restore_) tcsetattr(in_, lost_ ? TCSANOW : TCSADRAIN, &saved_);
  if (out_flags_ >= 0) fcntl(out_, F_SETFL, out_flags_);
  if (owned_) close(in_);
}

void FdTransport::Fill() {
  if (next_ < buffer_.size() || lost_) return;
  if (just_looked_ && NowUs() - looked_at_us_ < kFreshUs) {
    // The carrier test of this pass has just polled and read: nothing more is waiting.
    just_looked_ = false;
    return;
  }
  just_looked_ = false;
  Poll();
}

void FdTransport::Poll() {
  buffer_.clear();
  next_ = 0;
  struct pollfd p {
    in_, POLLIN, 0
  };
  if (poll(&p, 1, 0) <= 0) return;
  if (p.revents & POLLIN) {
    char data[512];
    ssize_t n = read(in_, data, sizeof data);
    if (n > 0) {
      buffer_.assign(data, static_cast<size_t>(n));
      return;
    }
    if (n == 0 || (errno != EAGAIN && errno != EINTR)) lost_ = true;
  } else if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) {
    lost_ = true;
  }
}

int FdTransport::ReadByte() {
  Fill();
  if (next_ >= buffer_.size()) return -1;
  return static_cast<unsigned char>(buffer_[next_++]);
}

bool FdTransport::BytesWaiting() {
  Fill();
  return next_ < buffer_.size();
}

bool FdTransport::Send(std::string_view bytes) {
  if (lost_) return false;
  size_t done = 0;
  int64_t stalled_since = -1;
  while (done < bytes.size()) {
    ssize_t n = write(out_, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
      stalled_since = -1;
      continue;
    }
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
      if (stalled_since < 0) stalled_since = NowUs() / 1000;
      if (WaitWritable(stalled_since)) continue;
    }
    lost_ = true;
    return false;
  }
  return true;
}

bool FdTransport::WaitWritable(int64_t stalled_since_ms) {
  if (PendingSignal() != 0) return false;
  if (limits_.watch && limits_.watch->GiveUp()) return false;
  const int64_t left = stalled_since_ms + limits_.deadline_ms - NowUs() / 1000;
  if (left <= 0) return false;
  std::vector<struct pollfd> p = {{out_, POLLOUT, 0}};
  if (limits_.watch)
    for (int fd : limits_.watch->WakeFds()) p.push_back({fd, POLLIN, 0});
  // A signal ends the poll at once (no SA_RESTART); the next pass looks at it.
  poll(p.data(), p.size(), static_cast<int>(std::min<int64_t>(left, 1000)));
  return !(p[0].revents & (POLLERR | POLLHUP | POLLNVAL));
}

bool FdTransport::CarrierLost() {
  if (HungUp()) lost_ = true;
  if (lost_) return true;
  if (serial_) {
    int status = 0;
    if (ioctl(in_, TIOCMGET, &status) == 0) return (status & TIOCM_CAR) == 0;
  }
  if (next_ >= buffer_.size()) {
    // One poll serves the carrier test and the read of the same pass: what is waiting is
    // read now, and a hang-up with nothing left to read is a lost carrier.
    Poll();
    just_looked_ = !lost_ && next_ >= buffer_.size();
    looked_at_us_ = NowUs();
  }
  return lost_;
}

void FdTransport::Purge() {
  buffer_.clear();
  next_ = 0;
  if (serial_) tcflush(in_, TCIFLUSH);
  // A line that never pauses is read no further than this: the door must go on.
  for (int chunk = 0; chunk < 64; ++chunk) {
    struct pollfd p {
      in_, POLLIN, 0
    };
    if (poll(&p, 1, 0) <= 0 || !(p.revents & POLLIN)) return;
    char data[512];
    if (read(in_, data, sizeof data) <= 0) return;
  }
}

}  // namespace platform
