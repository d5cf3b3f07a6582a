// The file-system seam: every file the door and the tool touch goes through FileSystem.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// A failed file operation: the file and the operating system's reason (errno). The door
// turns it into a failure number of its own table in one place.
struct FileError {
  std::filesystem::path path;
  int error = 0;
  bool parent_missing = false;  // the folder that should hold the file does not exist
};

// Owns a descriptor: closed when the owner goes, whatever way it goes.
class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  ~UniqueFd() { Reset(); }
  UniqueFd(UniqueFd&& other) noexcept : fd_(other.Release()) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept {
    if (this != &other) Reset(other.Release());
    return *this;
  }
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  int Get() const { return fd_; }
  int Release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
  }
  void Reset(int fd = -1);

 private:
  int fd_ = -1;
};

enum class OpenMode { Read, ReadWrite, ReadWriteCreate };
enum class LockKind { Shared, Exclusive };

// Which file a name stands for now (two names or two opens of one file compare equal).
struct FileIdentity {
  uint64_t device = 0, inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

// What tells one version of a file from the next without reading it: which file the name
// stands for, its size, and when it was last written or changed.
struct FileStamp {
  FileIdentity identity;
  int64_t size = 0;
  int64_t modified_ns = 0, changed_ns = 0;
  bool operator==(const FileStamp&) const = default;
};

// An open file. Its descriptor and any lock on it go with the object.
class File {
 public:
  virtual ~File() = default;
  // Reads up to size bytes at offset; fewer only at the end of the file.
  virtual size_t ReadAt(int64_t offset, char* data, size_t size) = 0;
  // Writes every byte or fails; bytes written before a failure stay written.
  virtual void WriteAt(int64_t offset, std::string_view bytes) = 0;
  virtual int64_t Size() = 0;
  virtual void Truncate(int64_t length) = 0;
  virtual void Sync() = 0;
  virtual void Lock(LockKind kind) = 0;
  virtual void Unlock() = 0;
  virtual FileIdentity Identity() = 0;
  virtual const std::filesystem::path& Path() const = 0;
  // Gives this file the owner, group and mode of the file at `of` (the mode at least), or,
  // when there is none, the mode a new file gets under the umask; false when the owner or
  // group could not be kept.
  virtual bool TakeOwnerAndMode(const std::filesystem::path& of) = 0;
};

// Holds a lock on a file for one scope.
class FileLock {
 public:
  FileLock(File& file, LockKind kind) : file_(file) { file_.Lock(kind); }
  ~FileLock() { file_.Unlock(); }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  File& file_;
};

// Every operation reports a failure by throwing FileError.
class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // Resolves every component of name against what exists below base (or from the root for
  // an absolute name), an exact match first, then one that differs only in case. A
  // component that matches nothing is kept as written, so a missing final component is
  // created with the name the program gives it.
  virtual std::filesystem::path Resolve(const std::filesystem::path& base,
                                        std::string_view name) = 0;
  // True when the file can be opened for reading and is not a folder.
  virtual bool CanRead(const std::filesystem::path& path) = 0;
  // True when the file may be written, or, when there is none, created in its folder.
  virtual bool CanWrite(const std::filesystem::path& path) = 0;
  virtual std::string ReadWhole(const std::filesystem::path& path) = 0;
  virtual std::unique_ptr<File> Open(const std::filesystem::path& path, OpenMode mode) = 0;
  // A new, empty file in the folder of `beside` that no other name or link shares (made
  // exclusively, never through a symbolic link); its name goes to `name`.
  virtual std::unique_ptr<File> CreateTemporary(const std::filesystem::path& beside,
                                                std::filesystem::path& name) = 0;
  // Puts bytes in place of the file at path so that a reader sees the old file or the new
  // one: a symbolic link's target is replaced and the link stays; the owner, group and mode
  // are kept; where a new file cannot keep them (or the folder is not writable, or the file
  // has other names) the file is rewritten in place. A missing file is created.
  virtual void Replace(const std::filesystem::path& path, std::string_view bytes) = 0;
  // Renames from onto to and makes the change durable.
  virtual void Rename(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
  // Appends bytes, creating the file when it is missing. Only a plain file with one name, of
  // the process's user or root, is appended to: a symbolic link fails with ELOOP, a FIFO or
  // device with ENXIO or EINVAL (without waiting), a second name with EMLINK, another user's
  // file with EPERM.
  virtual void Append(const std::filesystem::path& path, std::string_view bytes) = 0;
  // Removes a file; a missing one is no failure.
  virtual void Remove(const std::filesystem::path& path) = 0;
  virtual std::optional<FileIdentity> IdentityOf(const std::filesystem::path& path) = 0;
  // The file's stamp, or nothing when it is missing or this file system cannot tell (its
  // readers then read it afresh every time).
  virtual std::optional<FileStamp> StampOf(const std::filesystem::path&) { return std::nullopt; }
};

// The operating system's files.
class RealFileSystem : public FileSystem {
 public:
  std::filesystem::path Resolve(const std::filesystem::path& base, std::string_view name) override;
  bool CanRead(const std::filesystem::path& path) override;
  bool CanWrite(const std::filesystem::path& path) override;
  std::string ReadWhole(const std::filesystem::path& path) override;
  std::unique_ptr<File> Open(const std::filesystem::path& path, OpenMode mode) override;
  std::unique_ptr<File> CreateTemporary(const std::filesystem::path& beside,
                                        std::filesystem::path& name) override;
  void Replace(const std::filesystem::path& path, std::string_view bytes) override;
  void Rename(const std::filesystem::path& from, const std::filesystem::path& to) override;
  void Append(const std::filesystem::path& path, std::string_view bytes) override;
  void Remove(const std::filesystem::path& path) override;
  std::optional<FileIdentity> IdentityOf(const std::filesystem::path& path) override;
  std::optional<FileStamp> StampOf(const std::filesystem::path& path) override;
};

}  // namespace platform
