// Monitor socket names, folder listing and connecting.
#include "platform/monitor/socket.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace platform::monitor {

namespace {
// The nine-digit limit keeps std::stoi and std::stol in ParseSocketName from overflowing:
// 999999999 still fits a 32-bit int. Signs and leading blanks, which those functions would accept,
// are refused here.
bool AllDigits(const std::string& s) {
  return !s.empty() && s.size() <= 9 &&
         std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool Fits(const std::string& path, struct sockaddr_un& address) {
  // A path as long as sun_path is refused too, since the terminating zero needs the last byte; the
  // memset below supplies it.
  if (path.size() >= sizeof address.sun_path) return false;
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.data(), path.size());
  return true;
}
}  // namespace

std::string SocketName(int node, pid_t pid) {
  return "node" + std::to_string(node) + "." + std::to_string(pid) + ".sock";
}

std::optional<SocketId> ParseSocketName(const std::string& name) {
  const std::string prefix = "node", suffix = ".sock";
  // Requiring more than prefix plus suffix leaves at least one character between them and keeps
  // the size subtraction below from wrapping.
  if (name.size() <= prefix.size() + suffix.size() || name.rfind(prefix, 0) != 0 ||
      name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
    return std::nullopt;
  const std::string middle =
      name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
  // For "node12.345.sock" the middle is "12.345", giving node 12 and pid 345. A second dot would
  // land in the pid part, which AllDigits then refuses.
  const size_t dot = middle.find('.');
  if (dot == std::string::npos) return std::nullopt;
  const std::string node = middle.substr(0, dot), pid = middle.substr(dot + 1);
  if (!AllDigits(node) || !AllDigits(pid)) return std::nullopt;
  return SocketId{std::stoi(node), static_cast<pid_t>(std::stol(pid))};
}

std::vector<std::string> SocketNames(int folder_fd) {
  std::vector<std::string> names;
  // closedir also closes the descriptor given to fdopendir, so a duplicate is used and the
  // caller's folder_fd stays open.
  const int fd = dup(folder_fd);
  if (fd < 0) return names;
  DIR* dir = fdopendir(fd);
  if (!dir) {
    close(fd);
    return names;
  }
  // The duplicate shares its read position with folder_fd, so without this a second listing would
  // start where the last one ended.
  rewinddir(dir);
  while (struct dirent* e = readdir(dir))
    if (ParseSocketName(e->d_name)) names.emplace_back(e->d_name);
  closedir(dir);
  // Compared as numbers, so node10 comes after node2. Dereferencing is sound because only names
  // that parsed were added.
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    const SocketId x = *ParseSocketName(a), y = *ParseSocketName(b);
    return x.node != y.node ? x.node < y.node : x.pid < y.pid;
  });
  return names;
}

bool AddressOf(int folder_fd, const std::filesystem::path& folder, const std::string& name,
               struct sockaddr_un& address) {
  if (Fits((folder / name).string(), address)) return true;
  // This path goes through the descriptor table of the calling process, so it works only while
  // folder_fd is open.
  return Fits("/proc/self/fd/" + std::to_string(folder_fd) + "/" + name, address);
}

Reach ConnectSocket(int folder_fd, const std::filesystem::path& folder, const std::string& name,
                    int& fd, int& errno_out) {
  fd = -1;
  errno_out = 0;
  struct sockaddr_un address {};
  if (!AddressOf(folder_fd, folder, name, address)) {
    errno_out = ENAMETOOLONG;
    return Reach::Failed;
  }
  const int s = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (s < 0) {
    errno_out = errno;
    return Reach::Failed;
  }
  // A Unix socket connects at once or not at all; a door whose queue of connections is full
  // answers EAGAIN rather than keeping the monitor waiting.
  if (connect(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    // Saved before close, which may change errno.
    errno_out = errno;
    close(s);
    switch (errno_out) {
      case ECONNREFUSED:
        return Reach::Refused;
      case EACCES:
      case EPERM:
        return Reach::Denied;
      case ENOENT:
        return Reach::Missing;
      default:
        return Reach::Failed;
    }
  }
  fd = s;
  return Reach::Connected;
}

}  // namespace platform::monitor
