// Inherited descriptors and the parent's pidfd.
#include "platform/descriptors.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <limits>

namespace platform {

namespace {
// More descriptors than any BBS hands over; the scan stays quick whatever the limit.
constexpr int kMostScanned = 4096;

// A pipe whose writing end is closed: readable (end of file) at once and for good.
int AlwaysReadable() {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return -1;
  close(ends[1]);
  return ends[0];
}
}  // namespace

std::optional<int> DescriptorNumber(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::nullopt;
  text = text.substr(first, text.find_last_not_of(' ') - first + 1);
  if (!text.empty() && text[0] == '+') text.remove_prefix(1);
  if (text.empty() || text.size() > 10) return std::nullopt;
  int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(value);
}

std::vector<int> OpenDescriptors() {
  struct rlimit limit {};
  int most = kMostScanned;
  if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
    most = static_cast<int>(std::min<rlim_t>(limit.rlim_cur, kMostScanned));
  std::vector<int> open;
  for (int fd = 0; fd < most; ++fd)
    if (fcntl(fd, F_GETFD) != -1) open.push_back(fd);
  return open;
}

std::string DescribeDescriptor(int fd) {
  struct stat st {};
  if (fd < 0 || fstat(fd, &st) != 0) return "not open";
  if (S_ISSOCK(st.st_mode)) {
    struct sockaddr_storage address {};
    socklen_t length = sizeof address;
    if (getsockname(fd, reinterpret_cast<struct sockaddr*>(&address), &length) == 0) {
      if (address.ss_family == AF_INET || address.ss_family == AF_INET6) return "a TCP socket";
      if (address.ss_family == AF_UNIX) return "a Unix socket";
    }
    return "a socket";
  }
  if (S_ISFIFO(st.st_mode)) return "a pipe";
  if (S_ISCHR(st.st_mode)) {
    if (isatty(fd)) {
      const unsigned major_number = (static_cast<unsigned>(st.st_rdev) >> 8) & 0xfff;
      // Unix98 pseudo-terminal slaves are majors 136 to 143.
      return major_number >= 136 && major_number <= 143 ? "a pseudo-terminal" : "a terminal";
    }
    struct stat null {};
    if (stat("/dev/null", &null) == 0 && null.st_rdev == st.st_rdev) return "/dev/null";
    return "a character device";
  }
  if (S_ISREG(st.st_mode)) return "a file";
  return "another kind of file";
}

int WatchParent(pid_t started_by) {
  if (started_by <= 1) return -1;  // started by init: nobody to outlive
  const int fd = static_cast<int>(syscall(SYS_pidfd_open, started_by, 0));
  if (fd < 0) return errno == ESRCH ? AlwaysReadable() : -1;
  fcntl(fd, F_SETFD, FD_CLOEXEC);
  // Reparented: it went before the watch (and its number may be another process's by now).
  if (getppid() != started_by) {
    close(fd);
    return AlwaysReadable();
  }
  return fd;
}

bool ParentGone(int fd) {
  if (fd < 0) return false;
  struct pollfd p {
    fd, POLLIN, 0
  };
  return poll(&p, 1, 0) > 0 && (p.revents & (POLLIN | POLLHUP | POLLERR)) != 0;
}

}  // namespace platform
