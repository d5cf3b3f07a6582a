// The drop file's files: read in their order at start-up and written back at exit, each
// through its codec.
#include "lintel/door/drop_file_store.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <memory>

#include "lintel/dropfile/formats.h"
#include "lintel/text.h"

namespace lintel {

namespace {
constexpr int16_t kDoorSysLocation = 30;
constexpr int16_t kPcboardSysLocation = 50;
}  // namespace

std::filesystem::path DropFileStore::Resolve(std::string_view name) const {
  return files_.Resolve(work_dir_, name);
}

CodecSettings DropFileStore::Settings() const {
  return {s_.DropFilePath, clock_.Now(), kept_.config, caller_line_named_};
}

int OpenError(platform::FileSystem& files, const std::filesystem::path& work_dir,
              const std::string& name) {
  if (name.empty()) return ENOENT;
  // The whole name: the cut at 79 characters was a limit of DOS, not of the BBS's paths.
  const std::filesystem::path path = files.Resolve(work_dir, name);
  if (files.CanRead(path)) return 0;
  // The system's reason, for the log: the open that the check stands for.
  try {
    files.Open(path, platform::OpenMode::Read);
  } catch (const platform::FileError& e) {
    return e.error != 0 ? e.error : ENOENT;
  }
  return EISDIR;  // it opens, but it is a folder
}

void DropFileStore::RequireDropFile(const std::string& path, int16_t location) {
  if (const int error = OpenError(files_, work_dir_, path); error != 0)
    throw DropFileMissing{Resolve(path), location, error};
}

std::string DropFileStore::ReadChecked(const std::string& path, int16_t location) {
  RequireDropFile(path, location);
  return files_.ReadWhole(Resolve(path));
}

void DropFileStore::Read(const DropFileFormat& format) {
  switch (format.staging) {
    case Staging::OneFile:
      format.parse(ReadChecked(s_.DropFilePath, format.location), Settings(), s_, kept_);
      break;
    case Staging::Userinfo: {
      const std::string& path = s_.DropFilePath;
      const std::string door_sys = path.substr(0, path.size() - 12) + "DOOR.SYS";
      ParseDoorSys(ReadChecked(door_sys, kDoorSysLocation), Settings(), s_, kept_);
      format.parse(ReadChecked(path, format.location), Settings(), s_, kept_);
      break;
    }
    case Staging::Pcboard:
      ReadPcboardFiles(PcboardKind::PcboardSys);
      break;
    case Staging::UsersSys:
      ReadPcboardFiles(PcboardKind::UsersSys);
      break;
  }
}

void DropFileStore::ReadPcboardFiles(PcboardKind kind) {
  std::string record;
  if (kind == PcboardKind::PcboardSys) {
    s_.DropFileKind = DropFileKind::PcboardSys;
    kept_.pcboard_sys_path = s_.DropFilePath;
    record = ReadChecked(s_.DropFilePath, kPcboardSysLocation);
  } else {
    // USERS.SYS runs no existence check on the PCBOARD.SYS beside it: a missing one is a
    // run-time failure of the read itself.
    s_.DropFileKind = DropFileKind::UsersSys;
    kept_.pcboard_sys_path = s_.DropFilePath.substr(0, s_.DropFilePath.size() - 9) + "PCBOARD.SYS";
    const std::filesystem::path path = Resolve(kept_.pcboard_sys_path);
    record = files_.ReadWhole(path);
    if (record.size() < kPcboardSysSize) throw ShortPcboardSys{path, record.size()};
  }
  ParsePcboardSys(record, kind, s_, kept_);
  if (s_.BaudRate.empty()) throw NoCaller{};
  s_.PcbDatPath = PcboardDatPath(s_.DropFilePath, kind, env_.Get("PCBDAT"));
  ParsePcboardDat(files_.ReadWhole(Resolve(s_.PcbDatPath)), s_);

  const int64_t offset = UserRecordOffset(s_.UserRecordNumber);
  const std::unique_ptr<platform::File> users =
      files_.Open(UserFilePath(), platform::OpenMode::Read);
  std::string user_record(kUserRecordSize, '\0');
  user_record.resize(users->ReadAt(offset, user_record.data(), kUserRecordSize));
  ParseUserRecord(user_record, kind, s_, kept_);

  if (kind == PcboardKind::UsersSys)
    ParseUsersSys(files_.ReadWhole(Resolve(s_.DropFilePath)), s_, kept_);
}

std::filesystem::path DropFileStore::UserFilePath() const {
  // PCBOARD.DAT may name the user file as DOS had it (C:\PCB\MAIN\USERS): the drive goes,
  // the backslashes become slashes, and the name is matched without regard to case.
  std::string name = Trim(s_.UsersFilePath);
  if (name.size() >= 2 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':')
    name = name.substr(2);
  std::replace(name.begin(), name.end(), '\\', '/');
  const std::filesystem::path path = Resolve(name);
  if (files_.CanRead(path)) return path;
  // Moved from the DOS drive: the file of that name beside PCBOARD.DAT.
  const std::string last = name.substr(name.find_last_of('/') + 1);
  const std::filesystem::path beside = files_.Resolve(Resolve(s_.PcbDatPath).parent_path(), last);
  return !last.empty() && files_.CanRead(beside) ? beside : path;
}

void DropFileStore::WriteUserRecord() {
  const std::unique_ptr<platform::File> users =
      files_.Open(UserFilePath(), platform::OpenMode::ReadWrite);
  users->WriteAt(UserRecordOffset(s_.UserRecordNumber), FormatUserRecord(s_, kept_));
  users->Sync();
}

void DropFileStore::WriteBack(const DropFileFormat& format) {
  switch (format.staging) {
    case Staging::OneFile:
    case Staging::Userinfo:
      if (format.format)
        files_.Replace(Resolve(s_.DropFilePath), format.format(s_, kept_, Settings()));
      break;
    case Staging::Pcboard:
      WriteUserRecord();
      files_.Replace(Resolve(s_.DropFilePath), FormatPcboardSys(s_, kept_, true));
      break;
    case Staging::UsersSys:
      WriteUserRecord();
      files_.Replace(Resolve(kept_.pcboard_sys_path), FormatPcboardSys(s_, kept_, false));
      files_.Replace(Resolve(s_.DropFilePath), FormatUsersSys(s_, kept_, Settings()));
      break;
  }
}

}  // namespace lintel
