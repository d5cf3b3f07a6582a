// The medical record file: counting, buffered reads, locked writes and the delete by copying.
#include "curalex/record_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "lintel/dropfile/text_file.h"
#include "lintel/failure.h"

namespace curalex {

namespace {
constexpr int64_t kSize = static_cast<int64_t>(IllnessRecord::kSize);
constexpr int32_t kWindowRecords = 64;

[[noreturn]] void Fail(int err, const std::filesystem::path& path) { lintel::ThrowFileError(err, path); }

void WriteAll(int fd, const char* data, size_t n, int64_t offset, const std::filesystem::path& path) {
  size_t done = 0;
  while (done < n) {
    ssize_t w = pwrite(fd, data + done, n - done, static_cast<off_t>(offset + static_cast<int64_t>(done)));
    if (w < 0 && errno == EINTR) continue;
    if (w < 0) Fail(errno, path);
    done += static_cast<size_t>(w);
  }
}

size_t ReadAt(int fd, char* data, size_t n, int64_t offset, const std::filesystem::path& path) {
  size_t done = 0;
  while (done < n) {
    ssize_t r = pread(fd, data + done, n - done, static_cast<off_t>(offset + static_cast<int64_t>(done)));
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) Fail(errno, path);
    if (r == 0) break;
    done += static_cast<size_t>(r);
  }
  return done;
}
}  // namespace

int32_t RecordCountForSize(int64_t bytes) {
  int64_t q = bytes / kSize, r = bytes % kSize;
  if (r * 2 > kSize || (r * 2 == kSize && q % 2 == 1)) ++q;
  return static_cast<int32_t>(q);
}

void RecordFile::Open() {
  Close();
  fd_ = open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd_ < 0) Fail(errno, path_);
  Invalidate();
}

void RecordFile::Close() {
  if (copy_fd_ >= 0) {
    close(copy_fd_);
    copy_fd_ = -1;
  }
  if (fd_ >= 0) {
    close(fd_);
    fd_ = -1;
  }
  Invalidate();
}

int32_t RecordFile::RecordCount() {
  if (fd_ < 0) Open();
  struct stat st {};
  if (fstat(fd_, &st) != 0) Fail(errno, path_);
  return RecordCountForSize(st.st_size);
}

bool RecordFile::ReadRecord(int32_t n, IllnessRecord& record) { return Read(n, record, true); }

bool RecordFile::ReadRecordUnlocked(int32_t n, IllnessRecord& record) { return Read(n, record, false); }

bool RecordFile::Read(int32_t n, IllnessRecord& record, bool lock) {
  if (n < 1) throw lintel::RuntimeFailure{lintel::failure::kBadRecordNumber};
  if (fd_ < 0) Open();
  const int64_t window_end = buffer_first_ + static_cast<int64_t>(buffer_.size()) / kSize;
  if (buffer_first_ == 0 || n < buffer_first_ || n >= window_end) {
    // A shared lock keeps another node's write of a record out of the middle of this read.
    buffer_.resize(static_cast<size_t>(kWindowRecords * kSize));
    if (lock) flock(fd_, LOCK_SH);
    size_t got = ReadAt(fd_, buffer_.data(), buffer_.size(), (n - 1) * kSize, path_);
    if (lock) flock(fd_, LOCK_UN);
    buffer_.resize(got);
    buffer_first_ = n;
  }
  const size_t start = static_cast<size_t>((n - buffer_first_) * kSize);
  const size_t have = buffer_.size() > start ? std::min<size_t>(buffer_.size() - start, IllnessRecord::kSize) : 0;
  std::memcpy(record.bytes.data(), buffer_.data() + start, have);
  std::memset(record.bytes.data() + have, 0, IllnessRecord::kSize - have);
  return have == IllnessRecord::kSize;
}

void RecordFile::LockCurrentFile() {
  if (fd_ < 0) Open();
  for (;;) {
    if (flock(fd_, LOCK_EX) != 0) Fail(errno, path_);
    struct stat mine {}, current {};
    if (fstat(fd_, &mine) == 0 && stat(path_.c_str(), &current) == 0 && mine.st_ino == current.st_ino &&
        mine.st_dev == current.st_dev)
      return;
    Open();  // another node put a new file in place: lock that one instead
  }
}

void RecordFile::Unlock() {
  if (fd_ >= 0) flock(fd_, LOCK_UN);
}

void RecordFile::WriteRecord(int32_t n, const IllnessRecord& record) {
  LockCurrentFile();
  if (n < 1 || n > RecordCount() + 1) {
    Unlock();
    throw lintel::RuntimeFailure{lintel::failure::kBadRecordNumber};
  }
  WriteAll(fd_, record.bytes.data(), IllnessRecord::kSize, (n - 1) * kSize, path_);
  Unlock();
  Invalidate();
}

int32_t RecordFile::AppendRecord(const IllnessRecord& record) {
  LockCurrentFile();
  const int32_t n = RecordCount() + 1;
  WriteAll(fd_, record.bytes.data(), IllnessRecord::kSize, (n - 1) * kSize, path_);
  Unlock();
  Invalidate();
  return n;
}

bool RecordFile::CopyWithout(int32_t n) {
  LockCurrentFile();
  if (copy_fd_ >= 0) close(copy_fd_);
  copy_fd_ = open(temp_.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (copy_fd_ < 0) {
    int err = errno;
    Unlock();
    Fail(err, temp_);
  }
  if (RecordCount() < 1) {
    close(copy_fd_);
    copy_fd_ = -1;
    unlink(temp_.c_str());
    Unlock();
    return false;
  }
  IllnessRecord record;
  int64_t target = 0;
  Invalidate();
  for (int32_t source = 1;; ++source) {
    if (!ReadRecordUnlocked(source, record)) break;
    if (source != n) {
      WriteAll(copy_fd_, record.bytes.data(), IllnessRecord::kSize, target * kSize, temp_);
      ++target;
    }
  }
  struct stat st {};
  if (fstat(fd_, &st) == 0) fchmod(copy_fd_, st.st_mode & 07777);
  if (fsync(copy_fd_) != 0) Fail(errno, temp_);
  return true;
}

void RecordFile::ReplaceWithCopy() {
  if (copy_fd_ < 0) return;
  close(copy_fd_);
  copy_fd_ = -1;
  if (before_rename) before_rename();
  if (rename(temp_.c_str(), path_.c_str()) != 0) {
    int err = errno;
    Unlock();
    Fail(err, path_);
  }
  const std::filesystem::path dir = path_.has_parent_path() ? path_.parent_path() : ".";
  int dfd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    fsync(dfd);
    close(dfd);
  }
  Unlock();
  Open();
}

}  // namespace curalex
