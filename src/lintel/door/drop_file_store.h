// The drop file's files on disk: read in the chosen format's order and parsed through its
// codecs at start-up, written back in that order at exit. No screen, log or exit here: what
// stops a read is thrown as one of the small types below, and the door shows it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "lintel/caller.h"
#include "lintel/dropfile/codec.h"
#include "lintel/dropfile/memory.h"
#include "lintel/dropfile/pcboard.h"
#include "lintel/dropfile/registry.h"
#include "platform/clock.h"
#include "platform/environment.h"
#include "platform/file_system.h"

namespace lintel {

// A file that the existence check found cannot be opened for reading.
struct DropFileMissing {
  std::filesystem::path path;  // as resolved in the working directory
  int16_t location;            // the reader's location code (the error log's checkpoint)
  int error;                   // why not: an errno (EISDIR for a folder)
};

// The PCBOARD.SYS beside USERS.SYS is shorter than its record.
struct ShortPcboardSys {
  std::filesystem::path path;
  size_t size;
};

// PCBOARD.SYS names no connect rate: the BBS has no caller for the door.
struct NoCaller {};

// 0 when the file that name stands for in work_dir can be opened for reading, else why not:
// an errno (ENOENT for an empty name, EISDIR for a folder). The readers' existence check, and
// the door's FileCanBeOpened.
int OpenError(platform::FileSystem& files, const std::filesystem::path& work_dir,
              const std::string& name);

class DropFileStore {
 public:
  // Names are resolved in work_dir; PCBDAT comes from env, the codecs' time from clock.
  DropFileStore(platform::FileSystem& files, const std::filesystem::path& work_dir,
                const platform::Environment& env, platform::Clock& clock, Caller& s,
                DropFileMemory& kept)
      : files_(files), work_dir_(work_dir), env_(env), clock_(clock), s_(s), kept_(kept) {}

  // Whether the command line names the caller's connection: a codec then keeps a local
  // port's connect rate as read, since the call is not local.
  void SetCallerLineNamed(bool named) { caller_line_named_ = named; }
  // The format's files read and parsed in their order. Throws DropFileMissing, ShortPcboardSys
  // or NoCaller as above; any other failure as RuntimeFailure or platform::FileError.
  void Read(const DropFileFormat& format);
  // The format's files written back in their order (nothing for a read-only format).
  void WriteBack(const DropFileFormat& format);
  // The readers' existence check: throws DropFileMissing unless the file named by path (an
  // empty path names none) can be opened for reading.
  void RequireDropFile(const std::string& path, int16_t location);

 private:
  std::filesystem::path Resolve(std::string_view name) const;
  CodecSettings Settings() const;
  // The existence check, then the file's bytes.
  std::string ReadChecked(const std::string& path, int16_t location);
  void ReadPcboardFiles(PcboardKind kind);
  std::filesystem::path UserFilePath() const;
  void WriteUserRecord();

  platform::FileSystem& files_;
  const std::filesystem::path& work_dir_;
  const platform::Environment& env_;
  platform::Clock& clock_;
  Caller& s_;
  DropFileMemory& kept_;
  bool caller_line_named_ = false;
};

}  // namespace lintel
