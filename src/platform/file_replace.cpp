// The safe write-back of a whole file, and the temporary files it and the record delete use.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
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

namespace {
// Blocks every signal that can be blocked for one scope: a SIGTERM or SIGHUP from the BBS
// waits until a rewrite in place is whole.
class SignalsBlocked {
 public:
  SignalsBlocked() {
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &old_);
  }
  ~SignalsBlocked() { pthread_sigmask(SIG_SETMASK, &old_, nullptr); }
  SignalsBlocked(const SignalsBlocked&) = delete;
  SignalsBlocked& operator=(const SignalsBlocked&) = delete;

 private:
  sigset_t old_;
};

// The file a name stands for: a symbolic link's target, followed to its end.
std::filesystem::path FinalTarget(const std::filesystem::path& path) {
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  char* real = realpath(path.c_str(), nullptr);
  if (!real) return path;  // a link to nothing yet: written through the link
  std::filesystem::path target(real);
  free(real);
  return target;
}

// Writes over the old bytes, then cuts the file to the new length and makes it durable.
void RewriteInPlace(const std::filesystem::path& path, std::string_view bytes) {
  UniqueFd fd(open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
  if (fd.Get() < 0) files::Throw(path, errno);
  SignalsBlocked blocked;
  files::WriteAll(fd.Get(), 0, bytes, path);
  while (ftruncate(fd.Get(), static_cast<off_t>(bytes.size())) != 0)
    if (errno != EINTR) files::Throw(path, errno);
  if (fsync(fd.Get()) != 0) files::Throw(path, errno);
}

bool FolderWritable(const std::filesystem::path& path) {
  return faccessat(AT_FDCWD, FolderOf(path).c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}
}  // namespace

void RealFileSystem::Replace(const std::filesystem::path& path, std::string_view bytes) {
  const std::filesystem::path target = FinalTarget(path);
  struct stat old {};
  const bool exists = stat(target.c_str(), &old) == 0;
  // A file with other names would lose them to a rename, and a folder the door may not
  // write to takes no new file: both are rewritten in place.
  if ((exists && old.st_nlink > 1) || !FolderWritable(target)) return RewriteInPlace(target, bytes);
  std::filesystem::path temp;
  UniqueFd fd;
  try {
    fd = files::MakeTemporary(target, temp);
  } catch (const FileError& e) {
    if (e.error == EACCES || e.error == EPERM || e.error == EROFS)
      return RewriteInPlace(target, bytes);
    throw;
  }
  std::unique_ptr<File> file = files::Wrap(std::move(fd), temp);
  if (!file->TakeOwnerAndMode(target) && exists) {
    // The BBS's file must stay the BBS's: when its owner cannot be kept, it is rewritten.
    file.reset();
    unlink(temp.c_str());
    return RewriteInPlace(target, bytes);
  }
  try {
    file->WriteAt(0, bytes);
    file->Sync();
  } catch (const FileError& e) {
    file.reset();
    unlink(temp.c_str());
    files::Throw(target, e.error);
  }
  file.reset();
  if (rename(temp.c_str(), target.c_str()) != 0) {
    const int err = errno;
    unlink(temp.c_str());
    files::Throw(target, err);
  }
  files::SyncFolderOf(target);
}

}  // namespace platform
