// Reading and writing the caller's descriptors; carrier from DCD where a device reports it,
// otherwise from hang-up, end of file and write errors.
#include "platform/fd_transport.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <csignal>
#include <cstdlib>

#include "platform/environment.h"
#include "platform/serial_device.h"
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

FdTransport::FdTransport(int in, int out, bool owned, bool serial)
    : in_(in), out_(out), owned_(owned), serial_(serial) {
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
  if (restore_) tcsetattr(in_, TCSADRAIN, &saved_);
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
  struct pollfd p {in_, POLLIN, 0};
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
  while (done < bytes.size()) {
    ssize_t n = write(out_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      struct pollfd p {out_, POLLOUT, 0};
      poll(&p, 1, 100);
      continue;
    }
    if (n <= 0) {
      lost_ = true;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

bool FdTransport::CarrierLost() {
  if (PendingSignal() == SIGHUP) lost_ = true;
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
  for (;;) {
    struct pollfd p {in_, POLLIN, 0};
    if (poll(&p, 1, 0) <= 0 || !(p.revents & POLLIN)) return;
    char data[512];
    if (read(in_, data, sizeof data) <= 0) return;
  }
}

namespace {
int HandedOverFd(const Environment& env) {
  auto named = env.Get("LINTEL_COMM_FD");
  if (named && !named->empty()) {
    char* end = nullptr;
    long fd = std::strtol(named->c_str(), &end, 10);
    if (*end != '\0' || fd < 0) return -1;
    return static_cast<int>(fd);
  }
  return -2;  // standard input and output
}

int OpenSerialDevice(const std::string& path) {
  int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  struct termios t {};
  if (tcgetattr(fd, &t) == 0) {
    // Raw bytes at the speed and format the BBS set; both kinds of flow control; the line
    // stays up when the door lets go of it.
    t.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL);
    t.c_iflag |= IXON | IXOFF;
    t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    t.c_cflag |= CRTSCTS | CREAD;
    t.c_cflag &= ~static_cast<tcflag_t>(HUPCL);
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    tcsetattr(fd, TCSANOW, &t);
  }
  return fd;
}
}  // namespace

std::unique_ptr<Transport> RealTransportFactory::Open(LineKind kind, int com_port) {
  if (kind == LineKind::HandedOver) {
    int fd = HandedOverFd(env_);
    if (fd == -1) return nullptr;
    int in = fd == -2 ? 0 : fd, out = fd == -2 ? 1 : fd;
    if (fcntl(in, F_GETFD) < 0 || fcntl(out, F_GETFD) < 0) return nullptr;
    return std::make_unique<FdTransport>(in, out, false, false);
  }
  int fd = OpenSerialDevice(SerialDevicePath(env_, com_port));
  if (fd < 0) return nullptr;
  return std::make_unique<FdTransport>(fd, fd, true, true);
}

}  // namespace platform
