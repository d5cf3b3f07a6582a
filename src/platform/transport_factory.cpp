// The real transports: which descriptor carries the caller, and how its bytes travel.
#include "platform/transport_factory.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/descriptors.h"
#include "platform/name_services.h"
#include "platform/serial_device.h"
#include "platform/tcp_keepalive.h"
#include "platform/telnet_transport.h"

namespace platform {

bool IsTcpSocket(int fd) {
  struct sockaddr_storage address {};
  socklen_t length = sizeof address;
  if (getsockname(fd, reinterpret_cast<struct sockaddr*>(&address), &length) != 0) return false;
  if (address.ss_family != AF_INET && address.ss_family != AF_INET6) return false;
  int type = 0;
  socklen_t type_length = sizeof type;
  return getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &type_length) == 0 && type == SOCK_STREAM;
}

namespace {
// A host that drops packets must not hold the node for the kernel's two minutes.
constexpr int kConnectDeadlineMs = 10'000;

// connect() with a deadline: non-blocking, then a wait for the outcome.
bool ConnectWithin(int fd, const struct sockaddr* address, socklen_t length, std::string& why) {
  const int flags = fcntl(fd, F_GETFL);
  fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  int error = connect(fd, address, length) == 0 ? 0 : errno;
  if (error == EINPROGRESS) {
    struct pollfd p {
      fd, POLLOUT, 0
    };
    int ready;
    do {
      ready = poll(&p, 1, kConnectDeadlineMs);
    } while (ready < 0 && errno == EINTR);
    if (ready == 0) {
      why = "no answer within " + std::to_string(kConnectDeadlineMs / 1000) + " seconds";
      return false;
    }
    socklen_t size = sizeof error;
    if (ready < 0 || getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0) error = errno;
  }
  fcntl(fd, F_SETFL, flags);
  if (error == 0) return true;
  why = error == ECONNREFUSED ? std::string("connection refused") : std::strerror(error);
  return false;
}
}  // namespace

int ConnectTo(const std::string& host_port, std::string& why) {
  const size_t colon = host_port.rfind(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 == host_port.size()) {
    why = "not of the form host:port";
    return -1;
  }
  std::string host = host_port.substr(0, colon);
  if (host.size() > 2 && host.front() == '[' && host.back() == ']')
    host = host.substr(1, host.size() - 2);
  const std::string port = host_port.substr(colon + 1);
  struct addrinfo hints {};
  hints.ai_socktype = SOCK_STREAM;
  struct addrinfo* found = nullptr;
  KeepHostLookupsBuiltIn();
  if (const int error = getaddrinfo(host.c_str(), port.c_str(), &hints, &found); error != 0) {
    why = error == EAI_NONAME || error == EAI_NODATA ? "unknown host or port"
                                                     : std::string(gai_strerror(error));
    return -1;
  }
  int fd = -1;
  why = "no address to connect to";
  for (struct addrinfo* a = found; a && fd < 0; a = a->ai_next) {
    fd = socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) {
      why = std::strerror(errno);
      continue;
    }
    if (!ConnectWithin(fd, a->ai_addr, a->ai_addrlen, why)) {
      close(fd);
      fd = -1;
    }
  }
  freeaddrinfo(found);
  return fd;
}

namespace {
int HandedOverFd(const Environment& env) {
  auto named = env.Get("LINTEL_COMM_FD");
  if (named && !named->empty()) return DescriptorNumber(*named).value_or(-1);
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
    // CLOCAL off: the kernel reports a modem's dropped carrier (DCD) as a hang-up, which ends
    // the door's wait at once instead of at its next look at the line.
    t.c_cflag |= CRTSCTS | CREAD;
    t.c_cflag &= ~static_cast<tcflag_t>(CLOCAL);
    t.c_cflag &= ~static_cast<tcflag_t>(HUPCL);
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    tcsetattr(fd, TCSANOW, &t);
  }
  return fd;
}
}  // namespace

KeepAliveBound RealTransportFactory::KeepAlive() const {
  KeepAliveBound bound;
  // LINTEL_KEEPALIVE (seconds) may shorten the bound, for tests.
  if (auto seconds = env_.Get("LINTEL_KEEPALIVE"); seconds && !seconds->empty()) {
    const long s = std::strtol(seconds->c_str(), nullptr, 10);
    if (s >= 3 && s < bound.seconds) bound.seconds = static_cast<int>(s);
  }
  return bound;
}

SendLimits RealTransportFactory::Limits() const {
  SendLimits limits;
  limits.watch = watch_;
  if (auto seconds = env_.Get("LINTEL_WRITE_TIMEOUT"); seconds && !seconds->empty()) {
    const long s = std::strtol(seconds->c_str(), nullptr, 10);
    if (s > 0 && s < 60) limits.deadline_ms = static_cast<int>(s * 1000);
  }
  return limits;
}

std::unique_ptr<Transport> RealTransportFactory::Speaking(std::unique_ptr<Transport> line, int fd,
                                                          bool telnet_by_default,
                                                          bool first_to_speak) const {
  const bool tcp = IsTcpSocket(fd);
  const bool telnet = options_.protocol == LineProtocol::Telnet ||
                      (options_.protocol == LineProtocol::Auto && telnet_by_default && tcp);
  if (telnet) line = std::make_unique<TelnetTransport>(std::move(line), first_to_speak);
  if (tcp) line = std::make_unique<KeepAliveTransport>(std::move(line), fd, KeepAlive());
  return line;
}

std::unique_ptr<Transport> RealTransportFactory::Open(LineKind kind, int com_port) {
  if (kind == LineKind::Descriptor) {
    // The drop file's descriptor wins over /CONNECT=, standard I/O and LINTEL_COMM_FD.
    const int fd = com_port;
    const int flags = fd >= 0 ? fcntl(fd, F_GETFD) : -1;
    if (flags < 0) return nullptr;
    fcntl(fd, F_SETFD, flags | FD_CLOEXEC);
    // A host's telnet server already speaks to the client, and may pass bytes through.
    return Speaking(std::make_unique<FdTransport>(fd, fd, false, false, Limits()), fd, true, false);
  }
  if (kind == LineKind::HandedOver && !options_.connect.empty()) {
    std::string why;
    const int fd = ConnectTo(options_.connect, why);
    if (fd < 0) {
      last_error_ = why;
      return nullptr;
    }
    // The door's own socket: closed at the end, never opened again; raw unless told.
    return Speaking(std::make_unique<FdTransport>(fd, fd, true, false, Limits()), fd, false, false);
  }
  if (kind == LineKind::HandedOver) {
    int fd = HandedOverFd(env_);
    if (fd == -1) return nullptr;
    int in = fd == -2 ? 0 : fd, out = fd == -2 ? 1 : fd;
    // The caller's connection never reaches a child of the door (the sysop's shell).
    for (int d : {in, out}) {
      const int flags = fcntl(d, F_GETFD);
      if (flags < 0) return nullptr;
      fcntl(d, F_SETFD, flags | FD_CLOEXEC);
    }
    // A bare connection: the door is the first to speak telnet to the client.
    return Speaking(std::make_unique<FdTransport>(in, out, false, false, Limits()), in, true, true);
  }
  int fd = OpenSerialDevice(SerialDevicePath(env_, com_port));
  if (fd < 0) return nullptr;
  return std::make_unique<FdTransport>(fd, fd, true, true, Limits());
}

}  // namespace platform
