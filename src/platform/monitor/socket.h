// Where the monitor sockets of a door folder live, and how a socket there is named and reached.
#pragma once

#include <sys/types.h>
#include <sys/un.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform::monitor {

// The folder in the door's working directory that holds one socket per running node.
inline constexpr const char* kFolder = "monitor";

// "node<N>.<pid>.sock": a local-mode door and a BBS's node of the same number differ by pid.
std::string SocketName(int node, pid_t pid);

struct SocketId {
  int node = 0;
  pid_t pid = 0;
};
// The node and pid a socket's name carries, or nothing for any other name.
std::optional<SocketId> ParseSocketName(const std::string& name);

// The socket names in an open monitor folder, sorted by node then pid.
std::vector<std::string> SocketNames(int folder_fd);

enum class Reach { Connected, Refused, Denied, Missing, Failed };

// Connects to the socket `name` in the open folder (at path `folder`). The address is the
// path in full where it fits in a socket address, else the folder's descriptor as seen
// under /proc/self/fd, so however deep the door folder is the address stays short.
// fd: the connected socket (non-blocking, close-on-exec) when Connected; errno_out: why not.
Reach ConnectSocket(int folder_fd, const std::filesystem::path& folder, const std::string& name,
                    int& fd, int& errno_out);

// Fills a socket address for `name` in the folder as ConnectSocket does; false when even the
// short form does not fit.
bool AddressOf(int folder_fd, const std::filesystem::path& folder, const std::string& name,
               struct sockaddr_un& address);

}  // namespace platform::monitor
