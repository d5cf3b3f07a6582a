// The operating system's files behind the file-system seam: descriptors, locks, reads and
// writes that go on after a signal, and durable renames.
#include "platform/file_system.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/file_system_internal.h"
#include "platform/paths.h"

namespace platform {

// Carries out file operations with POSIX calls and reports most failures as a thrown FileError
// holding the path and errno. RealFileSystem opens a descriptor into a UniqueFd, and files::Wrap
// moves it into a RealFile, which owns it from then on. The helpers in files serve both classes,
// so writes at an offset, error reports and folder syncs behave alike. RealFile reads and writes
// at explicit offsets, so no call depends on where the last one stopped. CanRead, CanWrite and
// IdentityOf answer with a value instead of throwing.
void UniqueFd::Reset(int fd) {
  if (fd_ >= 0) close(fd_);
  fd_ = fd;
}

namespace files {

// parent_missing separates a missing file from a missing folder: for /a/b/c.dat it is set when
// /a/b does not exist or is no directory. It stays false for other errors and for a bare file
// name. Callers pass errno by value, so the stat here cannot disturb the reported error.
void Throw(const std::filesystem::path& path, int err) {
  FileError e{path, err, false};
  if (err == ENOENT && path.has_parent_path()) {
    struct stat st {};
    e.parent_missing = stat(path.parent_path().c_str(), &st) != 0 || !S_ISDIR(st.st_mode);
  }
  throw e;
}

// pwrite may take only part of the data, so the loop goes on from what was taken: if 4096 of 10000
// bytes go out at offset 0, the next call writes 5904 at 4096. Empty input writes nothing.
void WriteAll(int fd, int64_t offset, std::string_view bytes, const std::filesystem::path& path) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = pwrite(fd, bytes.data() + done, bytes.size() - done,
                       static_cast<off_t>(offset + static_cast<int64_t>(done)));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) Throw(path, errno);
    // A write that takes nothing without an error would loop for ever, so it is reported as a full
    // disk.
    if (n == 0) Throw(path, ENOSPC);
    done += static_cast<size_t>(n);
  }
}

// A rename is durable only once the folder holding the name is synced. This is best effort: the
// rename has already happened, so a folder that cannot be opened or synced raises no error.
void SyncFolderOf(const std::filesystem::path& path) {
  const std::filesystem::path dir = path.has_parent_path() ? path.parent_path() : ".";
  UniqueFd fd(open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.Get() >= 0) fsync(fd.Get());
}

// The mode a program's new file gets from open(): 0666 less the umask. Read from the
// process's status where the kernel gives it, so that the umask is never changed, even for
// a moment.
mode_t NewFileMode() {
  unsigned mask = 0;
  bool found = false;
  if (FILE* status = std::fopen("/proc/self/status", "re")) {
    char line[256];
    while (!found && std::fgets(line, sizeof line, status))
      found = std::sscanf(line, "Umask: %o", &mask) == 1;
    std::fclose(status);
  }
  if (!found) {
    // umask can be read only by setting it, so a value is set and the old one put back at once.
    // This is the fallback when the status file gives no Umask line.
    mask = umask(022);
    umask(static_cast<mode_t>(mask));
  }
  // With a umask of 022 this gives 0644.
  return static_cast<mode_t>(0666 & ~mask);
}

}  // namespace files

namespace {

class RealFile : public File {
 public:
  RealFile(UniqueFd fd, std::filesystem::path path) : fd_(std::move(fd)), path_(std::move(path)) {}
  // Returns fewer bytes than asked only at the end of the file: 100 bytes asked at offset 60 of a
  // 128-byte file give 68. Offsets at or past the end give 0.
  size_t ReadAt(int64_t offset, char* data, size_t size) override {
    size_t done = 0;
    while (done < size) {
      ssize_t n = pread(fd_.Get(), data + done, size - done,
                        static_cast<off_t>(offset + static_cast<int64_t>(done)));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) files::Throw(path_, errno);
      if (n == 0) break;
      done += static_cast<size_t>(n);
    }
    return done;
  }
  void WriteAt(int64_t offset, std::string_view bytes) override {
    files::WriteAll(fd_.Get(), offset, bytes, path_);
  }
  int64_t Size() override {
    struct stat st {};
    if (fstat(fd_.Get(), &st) != 0) files::Throw(path_, errno);
    return st.st_size;
  }
  void Truncate(int64_t length) override {
    while (ftruncate(fd_.Get(), static_cast<off_t>(length)) != 0)
      if (errno != EINTR) files::Throw(path_, errno);
  }
  void Sync() override {
    if (fsync(fd_.Get()) != 0) files::Throw(path_, errno);
  }
  // Waits until the lock is granted, and a signal does not end the wait. flock ties the lock to
  // this opening of the file, so a second Open of the same file contends with it even within one
  // process.
  void Lock(LockKind kind) override {
    while (flock(fd_.Get(), kind == LockKind::Shared ? LOCK_SH : LOCK_EX) != 0)
      if (errno != EINTR) files::Throw(path_, errno);
  }
  void Unlock() override { flock(fd_.Get(), LOCK_UN); }
  FileIdentity Identity() override {
    struct stat st {};
    if (fstat(fd_.Get(), &st) != 0) files::Throw(path_, errno);
    return {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
  }
  const std::filesystem::path& Path() const override { return path_; }
  bool TakeOwnerAndMode(const std::filesystem::path& of) override {
    struct stat st {};
    // With no file to copy from, the mode becomes that of an ordinary new file; a temporary made
    // by mkostemp would otherwise keep 0600.
    if (stat(of.c_str(), &st) != 0) return fchmod(fd_.Get(), files::NewFileMode()) == 0;
    fchmod(fd_.Get(), st.st_mode & 07777);
    struct stat mine {};
    if (fstat(fd_.Get(), &mine) == 0 && mine.st_uid == st.st_uid && mine.st_gid == st.st_gid)
      return true;
    // False tells the caller that the owner cannot be kept; Replace then drops the temporary and
    // rewrites the existing file in place.
    if (fchown(fd_.Get(), st.st_uid, st.st_gid) != 0) return false;
    // A change of owner clears the set-id bits: put the mode back as it was.
    fchmod(fd_.Get(), st.st_mode & 07777);
    return true;
  }

 private:
  UniqueFd fd_;
  // The name given at opening, used in error reports. A rename does not update it, though fd_
  // still reaches the same file.
  std::filesystem::path path_;
};

}  // namespace

std::unique_ptr<File> files::Wrap(UniqueFd fd, const std::filesystem::path& path) {
  return std::make_unique<RealFile>(std::move(fd), path);
}

std::filesystem::path RealFileSystem::Resolve(const std::filesystem::path& base,
                                              std::string_view name) {
  return ResolvePath(base, name);
}

bool RealFileSystem::CanRead(const std::filesystem::path& path) {
  // O_NONBLOCK keeps the test from hanging on a FIFO that has no writer. A directory also opens
  // for reading, hence the check of its type below.
  UniqueFd fd(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (fd.Get() < 0) return false;
  struct stat st {};
  return fstat(fd.Get(), &st) == 0 && !S_ISDIR(st.st_mode);
}

// A file that does not exist yet counts as writable when its folder allows a new entry, which
// takes both write and search permission. AT_EACCESS tests the effective user, the one that open()
// goes by.
bool RealFileSystem::CanWrite(const std::filesystem::path& path) {
  if (faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0) return true;
  if (errno != ENOENT) return false;
  const std::filesystem::path dir = path.has_parent_path() ? path.parent_path() : ".";
  return faccessat(AT_FDCWD, dir.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

std::string RealFileSystem::ReadWhole(const std::filesystem::path& path) {
  UniqueFd fd(open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.Get() < 0) files::Throw(path, errno);
  // Read straight into the string: a buffer on the stack would leave its pages, and those of
  // every call below it, dirty for the rest of the call.
  constexpr size_t kChunk = 8192;
  std::string data;
  size_t used = 0;
  for (;;) {
    data.resize(used + kChunk);
    ssize_t n = read(fd.Get(), data.data() + used, kChunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) files::Throw(path, errno);
    if (n == 0) break;
    used += static_cast<size_t>(n);
  }
  data.resize(used);
  return data;
}

std::unique_ptr<File> RealFileSystem::Open(const std::filesystem::path& path, OpenMode mode) {
  int flags = O_CLOEXEC;
  if (mode == OpenMode::Read) flags |= O_RDONLY;
  if (mode == OpenMode::ReadWrite) flags |= O_RDWR;
  if (mode == OpenMode::ReadWriteCreate) flags |= O_RDWR | O_CREAT;
  UniqueFd fd(open(path.c_str(), flags, 0644));
  if (fd.Get() < 0) files::Throw(path, errno);
  return files::Wrap(std::move(fd), path);
}

std::unique_ptr<File> RealFileSystem::CreateTemporary(const std::filesystem::path& beside,
                                                      std::filesystem::path& name) {
  UniqueFd fd = files::MakeTemporary(beside, name);
  return files::Wrap(std::move(fd), name);
}

void RealFileSystem::Rename(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (rename(from.c_str(), to.c_str()) != 0) files::Throw(to, errno);
  files::SyncFolderOf(to);
}

void RealFileSystem::Append(const std::filesystem::path& path, std::string_view bytes) {
  // Anyone who may write the folder may plant a link, a FIFO or a second name of another file
  // there: only a plain file of the door's own user (or root) is appended to.
  UniqueFd fd(open(path.c_str(),
                   O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644));
  // O_NOFOLLOW makes the open fail on a symbolic link as the last part of the path, and O_NONBLOCK
  // makes it fail on a FIFO without a reader instead of waiting for one.
  if (fd.Get() < 0) files::Throw(path, errno);
  struct stat st {};
  // The checks look at the open descriptor, not the path, so they describe the very file that will
  // be written even if the name is changed meanwhile.
  if (fstat(fd.Get(), &st) != 0) files::Throw(path, errno);
  if (!S_ISREG(st.st_mode)) files::Throw(path, EINVAL);
  if (st.st_nlink != 1) files::Throw(path, EMLINK);
  if (st.st_uid != geteuid() && st.st_uid != 0) files::Throw(path, EPERM);
  size_t done = 0;
  // O_APPEND puts each write at the current end of the file, so no offset is kept here. If a later
  // write fails, the bytes already appended stay.
  while (done < bytes.size()) {
    ssize_t n = write(fd.Get(), bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) files::Throw(path, errno);
    if (n == 0) files::Throw(path, ENOSPC);
    done += static_cast<size_t>(n);
  }
}

// A file that is already gone counts as removed.
void RealFileSystem::Remove(const std::filesystem::path& path) {
  if (unlink(path.c_str()) != 0 && errno != ENOENT) files::Throw(path, errno);
}

// Follows symbolic links, so the result can be compared with RealFile::Identity to see whether a
// path still leads to an open file.
std::optional<FileIdentity> RealFileSystem::IdentityOf(const std::filesystem::path& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return std::nullopt;
  return FileIdentity{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
}

std::optional<FileStamp> RealFileSystem::StampOf(const std::filesystem::path& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return std::nullopt;
  auto ns = [](const timespec& t) { return int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec; };
  return FileStamp{{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)},
                   static_cast<int64_t>(st.st_size),
                   ns(st.st_mtim),
                   ns(st.st_ctim)};
}

}  // namespace platform
