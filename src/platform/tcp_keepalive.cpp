// Keep-alive and user time-out on the caller's TCP socket, and the BBS's options put back.
#include "platform/tcp_keepalive.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <algorithm>

namespace platform {

namespace {
template <class T>
bool GetOption(int fd, int level, int name, T& value) {
  socklen_t length = sizeof value;
  return getsockopt(fd, level, name, &value, &length) == 0;
}

template <class T>
void SetOption(int fd, int level, int name, const T& value) {
  (void)setsockopt(fd, level, name, &value, sizeof value);
}
}  // namespace

bool KeepAliveTransport::Get(int fd, Options& o) {
  return GetOption(fd, SOL_SOCKET, SO_KEEPALIVE, o.keepalive) &&
         GetOption(fd, IPPROTO_TCP, TCP_KEEPIDLE, o.idle) &&
         GetOption(fd, IPPROTO_TCP, TCP_KEEPINTVL, o.interval) &&
         GetOption(fd, IPPROTO_TCP, TCP_KEEPCNT, o.count) &&
         GetOption(fd, IPPROTO_TCP, TCP_USER_TIMEOUT, o.user_timeout_ms);
}

void KeepAliveTransport::Set(int fd, const Options& o) {
  SetOption(fd, IPPROTO_TCP, TCP_KEEPIDLE, o.idle);
  SetOption(fd, IPPROTO_TCP, TCP_KEEPINTVL, o.interval);
  SetOption(fd, IPPROTO_TCP, TCP_KEEPCNT, o.count);
  SetOption(fd, IPPROTO_TCP, TCP_USER_TIMEOUT, o.user_timeout_ms);
  SetOption(fd, SOL_SOCKET, SO_KEEPALIVE, o.keepalive);
}

KeepAliveTransport::KeepAliveTransport(std::unique_ptr<Transport> line, int fd,
                                       KeepAliveBound bound)
    : line_(std::move(line)), fd_(fd) {
  saved_ = Get(fd_, before_);
  if (!saved_) return;  // not a TCP socket after all: nothing to set or put back
  // Quiet for a third of the bound, then four probes over the next third; the user time-out
  // also ends a send that is never acknowledged, within the bound.
  const int b = std::max(bound.seconds, 3);
  Options ours;
  ours.keepalive = 1;
  ours.idle = std::max(b / 3, 1);
  ours.interval = std::max(b / 12, 1);
  ours.count = 4;
  ours.user_timeout_ms = static_cast<unsigned>(b) * 1000u * 5u / 6u;
  Set(fd_, ours);
}

KeepAliveTransport::~KeepAliveTransport() {
  if (saved_) Set(fd_, before_);
}

}  // namespace platform
