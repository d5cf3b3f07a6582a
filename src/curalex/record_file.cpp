// The medical record file: counting, buffered reads, locked writes and the delete by copying.
#include "curalex/record_file.h"

#include <cstring>

#include "lintel/failure.h"

namespace curalex {

namespace {
constexpr int64_t kSize = static_cast<int64_t>(IllnessRecord::kSize);
constexpr int32_t kWindowRecords = 64;

std::string_view Bytes(const IllnessRecord& record) { return {record.bytes.data(), record.bytes.size()}; }
}  // namespace

int32_t RecordCountForSize(int64_t bytes) {
  int64_t q = bytes / kSize, r = bytes % kSize;
  if (r * 2 > kSize || (r * 2 == kSize && q % 2 == 1)) ++q;
  return static_cast<int32_t>(q);
}

void RecordFile::Open() {
  Close();
  file_ = files_.Open(path_, platform::OpenMode::ReadWriteCreate);
  Invalidate();
}

void RecordFile::Close() {
  copy_.reset();
  file_.reset();
  Invalidate();
}

int32_t RecordFile::RecordCount() {
  if (!file_) Open();
  return RecordCountForSize(file_->Size());
}

bool RecordFile::ReadRecord(int32_t n, IllnessRecord& record) { return Read(n, record, true); }

bool RecordFile::ReadRecordUnlocked(int32_t n, IllnessRecord& record) { return Read(n, record, false); }

bool RecordFile::Read(int32_t n, IllnessRecord& record, bool lock) {
  if (n < 1) throw lintel::RuntimeFailure{lintel::failure::kBadRecordNumber};
  if (!file_) Open();
  const int64_t window_end = buffer_first_ + static_cast<int64_t>(buffer_.size()) / kSize;
  if (buffer_first_ == 0 || n < buffer_first_ || n >= window_end) {
    // A shared lock keeps another node's write of a record out of the middle of this read.
    buffer_.resize(static_cast<size_t>(kWindowRecords * kSize));
    size_t got = 0;
    if (lock) {
      platform::FileLock shared(*file_, platform::LockKind::Shared);
      got = file_->ReadAt((n - 1) * kSize, buffer_.data(), buffer_.size());
    } else {
      got = file_->ReadAt((n - 1) * kSize, buffer_.data(), buffer_.size());
    }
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
  if (!file_) Open();
  for (;;) {
    file_->Lock(platform::LockKind::Exclusive);
    const std::optional<platform::FileIdentity> current = files_.IdentityOf(path_);
    if (current && *current == file_->Identity()) return;
    Open();  // another node put a new file in place: lock that one instead
  }
}

void RecordFile::Unlock() {
  if (file_) file_->Unlock();
}

void RecordFile::WriteRecord(int32_t n, const IllnessRecord& record) {
  LockCurrentFile();
  if (n < 1 || n > RecordCount() + 1) {
    Unlock();
    throw lintel::RuntimeFailure{lintel::failure::kBadRecordNumber};
  }
  try {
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
  const int32_t n = RecordCount() + 1;
  try {
    file_->WriteAt((n - 1) * kSize, Bytes(record));
  } catch (...) {
    Unlock();
    throw;
  }
  Unlock();
  Invalidate();
  return n;
}

bool RecordFile::CopyWithout(int32_t n) {
  LockCurrentFile();
  try {
    copy_ = files_.Open(temp_, platform::OpenMode::ReadWriteCreate);
    copy_->Truncate(0);
    if (RecordCount() < 1) {
      copy_.reset();
      files_.Remove(temp_);
      Unlock();
      return false;
    }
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
    Unlock();
    throw;
  }
  return true;
}

void RecordFile::ReplaceWithCopy() {
  if (!copy_) return;
  copy_.reset();
  if (before_rename) before_rename();
  try {
    files_.Rename(temp_, path_);
  } catch (...) {
    Unlock();
    throw;
  }
  Unlock();
  Open();
}

}  // namespace curalex
