// The medical record file: counting, buffered reads, locked writes and the delete by copying.
#include "curalex/record_file.h"

#include <cerrno>
#include <cstring>

#include "lintel/errors.h"

namespace curalex {

namespace {
constexpr int64_t kSize = static_cast<int64_t>(IllnessRecord::kSize);
constexpr int32_t kWindowRecords = 64;

std::string_view Bytes(const IllnessRecord& record) {
  return {record.bytes.data(), record.bytes.size()};
}
}  // namespace

int32_t RecordCountForSize(int64_t bytes) {
  int64_t q = bytes / kSize, r = bytes % kSize;
  if (r * 2 > kSize || (r * 2 == kSize && q % 2 == 1)) ++q;
  return static_cast<int32_t>(q);
}

void RecordFile::Open() {
  Close();
  try {
    file_ = files_.Open(path_, platform::OpenMode::Read);
  } catch (const platform::FileError& e) {
    if (e.error != ENOENT || e.parent_missing) throw;
    missing_ = true;
  }
  if (missing_) CreateEmpty();
}

void RecordFile::CreateEmpty() {
  // A folder the door may not write keeps the file missing, which reads as empty.
  try {
    file_ = files_.Open(path_, platform::OpenMode::ReadWriteCreate);
  } catch (const platform::FileError&) {
    return;
  }
  missing_ = false;
  writable_ = true;
  if (on_created_) on_created_(path_);
}

void RecordFile::Close() {
  DropCopy();
  file_.reset();
  writable_ = false;
  missing_ = false;
  Invalidate();
}

bool RecordFile::CanWrite() { return files_.CanWrite(path_); }

int32_t RecordFile::RecordCount() {
  if (!IsOpen()) Open();
  return file_ ? RecordCountForSize(file_->Size()) : 0;
}

bool RecordFile::ReadRecord(int32_t n, IllnessRecord& record) { return Read(n, record, true); }

int32_t RecordFile::ReadRecords(int32_t first, int32_t count, char* data) {
  if (first < 1) throw lintel::RuntimeFailure{lintel::failure::kBadRecordNumber};
  if (!IsOpen()) Open();
  if (!file_ || count < 1) return 0;
  size_t got = 0;
  {
    // A shared lock keeps another node's write of a record out of the middle of this read.
    platform::FileLock shared(*file_, platform::LockKind::Shared);
    got =
        file_->ReadAt((first - 1) * kSize, data, static_cast<size_t>(count) * IllnessRecord::kSize);
  }
  return static_cast<int32_t>(got / IllnessRecord::kSize);
}

bool RecordFile::ReadRecordUnlocked(int32_t n, IllnessRecord& record) {
  return Read(n, record, false);
}

bool RecordFile::Read(int32_t n, IllnessRecord& record, bool lock) {
  if (n < 1) throw lintel::RuntimeFailure{lintel::failure::kBadRecordNumber};
  if (!IsOpen()) Open();
  const int64_t window_end = buffer_first_ + static_cast<int64_t>(buffer_.size()) / kSize;
  if (buffer_first_ == 0 || n < buffer_first_ || n >= window_end) {
    // A shared lock keeps another node's write of a record out of the middle of this read.
    buffer_.resize(static_cast<size_t>(kWindowRecords * kSize));
    size_t got = 0;
    if (!file_) {
      got = 0;
    } else if (lock) {
      platform::FileLock shared(*file_, platform::LockKind::Shared);
      got = file_->ReadAt((n - 1) * kSize, buffer_.data(), buffer_.size());
    } else {
      got = file_->ReadAt((n - 1) * kSize, buffer_.data(), buffer_.size());
    }
    buffer_.resize(got);
    buffer_first_ = n;
  }
  const size_t start = static_cast<size_t>((n - buffer_first_) * kSize);
  const size_t have =
      buffer_.size() > start ? std::min<size_t>(buffer_.size() - start, IllnessRecord::kSize) : 0;
  std::memcpy(record.bytes.data(), buffer_.data() + start, have);
  std::memset(record.bytes.data() + have, 0, IllnessRecord::kSize - have);
  return have == IllnessRecord::kSize;
}

void RecordFile::LockCurrentFile() {
  for (;;) {
    if (!file_ || !writable_) {
      file_.reset();
      missing_ = false;
      file_ = files_.Open(path_, platform::OpenMode::ReadWriteCreate);
      writable_ = true;
    }
    Invalidate();
    file_->Lock(platform::LockKind::Exclusive);
    const std::optional<platform::FileIdentity> current = files_.IdentityOf(path_);
    if (current && *current == file_->Identity()) return;
    file_.reset();  // another node put a new file in place: lock that one instead
  }
}

void RecordFile::Unlock() {
  if (file_) file_->Unlock();
}

void RecordFile::WriteRecord(int32_t n, const IllnessRecord& record) {
  LockCurrentFile();
  try {
    if (n < 1 || n > RecordCount() + 1)
      throw lintel::RuntimeFailure{lintel::failure::kBadRecordNumber};
    file_->WriteAt((n - 1) * kSize, Bytes(record));
  } catch (...) {
    Unlock();
    throw;
  }
  Unlock();
  Invalidate();
}

int32_t RecordFile::AppendRecord(const IllnessRecord& record) {
  LockCurrentFile();
  int32_t n = 0;
  try {
    n = AppendLocked(record);
  } catch (...) {
    Unlock();
    throw;
  }
  Unlock();
  Invalidate();
  return n;
}

RecordFile::Saved RecordFile::SaveEdit(int32_t n, const IllnessRecord& as_read,
                                       const IllnessRecord& edited) {
  LockCurrentFile();
  Saved saved{0, false};
  try {
    // The count and the records compared are taken under the lock the write is made under.
    const int32_t count = RecordCount();
    IllnessRecord now;
    auto holds_read = [&](int32_t k) {
      return ReadRecordUnlocked(k, now) && now.bytes == as_read.bytes;
    };
    int32_t at = n >= 1 && n <= count && holds_read(n) ? n : 0;
    for (int32_t k = 1; at == 0 && k <= count; ++k)
      if (holds_read(k)) at = k;
    if (at > 0) {
      try {
        file_->WriteAt((at - 1) * kSize, Bytes(edited));
      } catch (const platform::FileError&) {
        // A write that failed part way: the record goes back to what it held.
        try {
          file_->WriteAt((at - 1) * kSize, Bytes(as_read));
        } catch (const platform::FileError&) {
        }
        throw;
      }
      saved = {at, false};
    } else {
      saved = {AppendLocked(edited), true};
    }
  } catch (...) {
    Unlock();
    Invalidate();
    throw;
  }
  Unlock();
  Invalidate();
  return saved;
}

int32_t RecordFile::AppendLocked(const IllnessRecord& record) {
  const int64_t before = file_->Size();
  const int32_t n = RecordCountForSize(before) + 1;
  try {
    file_->WriteAt((n - 1) * kSize, Bytes(record));
  } catch (const platform::FileError&) {
    // A full disk, a write error: cut the file back to what it was, under the same lock, so
    // no torn record stays behind. The failure is reported as it was.
    try {
      file_->Truncate(before);
    } catch (const platform::FileError&) {
    }
    throw;
  }
  return n;
}

void RecordFile::DropCopy() {
  if (!copy_ && copy_path_.empty()) return;
  copy_.reset();
  try {
    files_.Remove(copy_path_);
  } catch (const platform::FileError&) {
  }
  copy_path_.clear();
}

bool RecordFile::CopyWithout(int32_t n) {
  LockCurrentFile();
  try {
    DropCopy();
    if (RecordCount() < 1) {
      Unlock();
      return false;
    }
    // A new file that no planted name or link can stand in for.
    copy_ = files_.CreateTemporary(temp_, copy_path_);
    IllnessRecord record;
    int64_t target = 0;
    Invalidate();
    for (int32_t source = 1;; ++source) {
      if (!ReadRecordUnlocked(source, record)) break;
      if (source != n) {
        copy_->WriteAt(target * kSize, Bytes(record));
        ++target;
      }
    }
    copy_->TakeOwnerAndMode(path_);
    copy_->Sync();
  } catch (...) {
    DropCopy();
    Unlock();
    throw;
  }
  return true;
}

void RecordFile::ReplaceWithCopy() {
  if (!copy_) return;
  copy_.reset();
  try {
    files_.Rename(copy_path_, path_);
    copy_path_.clear();
  } catch (...) {
    DropCopy();
    Unlock();
    throw;
  }
  Unlock();
  Open();
}

}  // namespace curalex
