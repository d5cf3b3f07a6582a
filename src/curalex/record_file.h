// The medical record file curalex.dat: fixed-length illness records without header, read by
// number through one buffered handle, written under an exclusive lock so that several nodes
// can share the file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "curalex/illness_record.h"
#include "platform/file_system.h"

namespace curalex {

// The number of records in a file of this many bytes: rounded to the nearest whole number,
// an exact half to the even neighbour.
int32_t RecordCountForSize(int64_t bytes);

class RecordFile {
 public:
  // path: curalex.dat as resolved in the working directory; temp: the name (cur.$$$) after
  // which the delete's copy is called, a new file made beside it each time.
  RecordFile(platform::FileSystem& files, std::filesystem::path path, std::filesystem::path temp)
      : files_(files), path_(std::move(path)), temp_(std::move(temp)) {}
  ~RecordFile() { Close(); }
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  // Opens for reading: a read-only database serves callers. A missing file is created empty
  // (where the folder is writable; elsewhere it reads as empty) and on_created is told.
  void Open();
  void SetOnCreated(std::function<void(const std::filesystem::path&)> on_created) {
    on_created_ = std::move(on_created);
  }
  void Close();
  bool IsOpen() const { return file_ != nullptr || missing_; }
  // Whether the editor may write: the file (or, when there is none, its folder) is writable.
  bool CanWrite();
  int32_t RecordCount();
  // Fills the record with record n (from 1); missing bytes become zero. False when the record
  // was not complete. n below 1 is a run-time failure.
  bool ReadRecord(int32_t n, IllnessRecord& record);
  // Reads up to count whole records from record first (from 1) into data, which holds count
  // records, in one read under one shared lock; returns how many whole records came. The
  // lock is gone when it returns.
  int32_t ReadRecords(int32_t first, int32_t count, char* data);
  // Writes record n, 1 <= n <= RecordCount() + 1; anything else is a run-time failure.
  void WriteRecord(int32_t n, const IllnessRecord& record);
  // Appends the record at the end of the file as it is now; returns its number. An append
  // that fails part way leaves the file as it was before it.
  int32_t AppendRecord(const IllnessRecord& record);
  // Saves an edit of record n, read earlier as as_read, without overwriting another record:
  // under the write lock, record n if it still holds the bytes read, else the first record
  // that does (another node deleted one before it), else a new record at the end (another
  // node deleted or changed it). Returns where the edit went.
  struct Saved {
    int32_t number;
    bool appended;
  };
  Saved SaveEdit(int32_t n, const IllnessRecord& as_read, const IllnessRecord& edited);
  // The copy of every complete record but n, in a new file. Returns false (and changes
  // nothing) when the file holds no record.
  bool CopyWithout(int32_t n);
  // Puts the copy in place of the file with one rename.
  void ReplaceWithCopy();

 private:
  void CreateEmpty();
  // The file opened for writing (created when missing) under an exclusive lock, under its
  // current name: reopened when another node replaced the file since it was opened.
  void LockCurrentFile();
  void Unlock();
  // Under the exclusive lock already held: appends, cutting a failed append back.
  int32_t AppendLocked(const IllnessRecord& record);
  void DropCopy();
  bool Read(int32_t n, IllnessRecord& record, bool lock);
  // Under the exclusive lock already held.
  bool ReadRecordUnlocked(int32_t n, IllnessRecord& record);
  void Invalidate() {
    buffer_first_ = 0;
    buffer_.clear();
  }

  platform::FileSystem& files_;
  std::filesystem::path path_, temp_;
  std::unique_ptr<platform::File> file_;
  bool writable_ = false;  // file_ was opened for writing
  bool missing_ = false;   // opened for reading and there is no file
  std::function<void(const std::filesystem::path&)> on_created_;
  std::unique_ptr<platform::File> copy_;
  std::filesystem::path copy_path_;
  // Sequential reads come from this window of whole records.
  std::vector<char> buffer_;
  int32_t buffer_first_ = 0;  // record number of buffer_[0], 0 when empty
};

}  // namespace curalex
