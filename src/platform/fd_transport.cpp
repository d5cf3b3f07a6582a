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
// A look this recent that left nothing waiting still tells the truth, unless the door has
// waited since: the page a key asks for is drawn well within it.
constexpr int64_t kFreshUs = 500;
// What one look reads at the most: a read that fills it may have left more behind.
constexpr size_t kLookBytes = 512;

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
  // Both flags are read before either is changed: in and out may be two descriptors of one
  // open file (a BBS's dup2 of its socket), whose flags are one.
  out_flags_ = fcntl(out_, F_GETFL);
  if (in_ != out_) in_flags_ = fcntl(in_, F_GETFL);
  const bool out_nonblocking =
      out_flags_ >= 0 &&
      ((out_flags_ & O_NONBLOCK) || fcntl(out_, F_SETFL, out_flags_ | O_NONBLOCK) == 0);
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
  // Reads never block either, so a look is one read, not a poll and a read. Where the flag
  // cannot be set, each look polls first; so does a look at a terminal the door did not set to
  // wait for a byte (VMIN 0 reads nothing as 0 bytes, which elsewhere is the end of the line).
  if (isatty(in_) && !restore_) {
    in_reads_nonblocking_ = false;
  } else if (in_ == out_) {
    in_reads_nonblocking_ = out_nonblocking;
  } else {
    in_reads_nonblocking_ = in_flags_ >= 0 && ((in_flags_ & O_NONBLOCK) ||
                                               fcntl(in_, F_SETFL, in_flags_ | O_NONBLOCK) == 0);
  }
}

FdTransport::~FdTransport() {
  // A line that is gone may never drain: put the modes back without waiting for it.
  if (restore_) tcsetattr(in_, lost_ ? TCSANOW : TCSADRAIN, &saved_);
  if (in_flags_ >= 0) fcntl(in_, F_SETFL, in_flags_);
  if (out_flags_ >= 0) fcntl(out_, F_SETFL, out_flags_);
  if (owned_) close(in_);
}

void FdTransport::Fill() {
  if (next_ < buffer_.size() || lost_ || LookedEmptyJustNow()) return;
  Look();
}

bool FdTransport::LookedEmptyJustNow() const {
  return emptied_at_us_ >= 0 && NowUs() - emptied_at_us_ < kFreshUs;
}

void FdTransport::Look() {
  buffer_.clear();
  next_ = 0;
  emptied_at_us_ = -1;
  if (!in_reads_nonblocking_) {
    struct pollfd p {
      in_, POLLIN, 0
    };
    if (poll(&p, 1, 0) <= 0) {
      emptied_at_us_ = NowUs();
      return;
    }
    if (!(p.revents & POLLIN)) {
      if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) lost_ = true;
      return;
    }
  }
  char data[kLookBytes];
  const ssize_t n = read(in_, data, sizeof data);
  if (n > 0) {
    buffer_.assign(data, static_cast<size_t>(n));
    // A read that did not fill the buffer took all that was waiting.
    if (static_cast<size_t>(n) < sizeof data) emptied_at_us_ = NowUs();
    return;
  }
  if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
    lost_ = true;  // the caller's end closed, or the line failed
    return;
  }
  if (errno != EINTR) emptied_at_us_ = NowUs();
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
  // One look serves the carrier test and the read of the same pass: what is waiting is read
  // now, and an end of the line with nothing left to read is a lost carrier.
  if (next_ >= buffer_.size() && !LookedEmptyJustNow()) Look();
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
