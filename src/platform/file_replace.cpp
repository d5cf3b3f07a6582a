// The safe write-back of a whole file, and the temporary files it and the record delete use.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/file_system_internal.h"

namespace platform {

namespace {
std::filesystem::path FolderOf(const std::filesystem::path& path) {
  return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

// ".NAME.PID." followed by six characters, of a process that no longer runs.
bool IsStaleTemporary(const std::string& entry, const std::string& prefix) {
  if (entry.compare(0, prefix.size(), prefix) != 0) return false;
  const std::string rest = entry.substr(prefix.size());
  const size_t dot = rest.find('.');
  if (dot == std::string::npos || dot == 0 || rest.size() != dot + 7) return false;
  for (size_t i = 0; i < dot; ++i)
    if (rest[i] < '0' || rest[i] > '9') return false;
  const long pid = std::strtol(rest.substr(0, dot).c_str(), nullptr, 10);
  return pid > 0 && kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

void RemoveStaleTemporaries(const std::filesystem::path& dir, const std::string& name) {
  DIR* d = opendir(dir.c_str());
  if (!d) return;
  const std::string prefix = "." + name + ".";
  while (dirent* e = readdir(d))
    if (IsStaleTemporary(e->d_name, prefix)) unlinkat(dirfd(d), e->d_name, 0);
  closedir(d);
}
}  // namespace

UniqueFd files::MakeTemporary(const std::filesystem::path& beside, std::filesystem::path& name) {
  const std::filesystem::path dir = FolderOf(beside);
  const std::string base = beside.filename().string();
  RemoveStaleTemporaries(dir, base);
  std::string pattern = (dir / ("." + base + "." + std::to_string(getpid()) + ".XXXXXX")).string();
  UniqueFd fd(mkostemp(pattern.data(), O_CLOEXEC));
  if (fd.Get() < 0) Throw(beside, errno);
  name = pattern;
  return fd;
}

void RealFileSystem::Replace(const std::filesystem::path& path, std::string_view bytes) {
  std::filesystem::path temp;
  UniqueFd fd = files::MakeTemporary(path, temp);
  struct stat old {};
  fchmod(fd.Get(), stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644);
  try {
    files::WriteAll(fd.Get(), 0, bytes, path);
    if (fsync(fd.Get()) != 0) files::Throw(path, errno);
  } catch (...) {
    unlink(temp.c_str());
    throw;
  }
  if (rename(temp.c_str(), path.c_str()) != 0) {
    int err = errno;
    unlink(temp.c_str());
    files::Throw(path, err);
  }
  files::SyncFolderOf(path);
}

}  // namespace platform
