// The drop file's files: read in their order at start-up and written back at exit, each
// through its codec. Failures go to the readers' trap; the writers' trap is the exit's.
#include <algorithm>
#include <cctype>

#include "lintel/door.h"
#include "lintel/dropfile/formats.h"
#include "lintel/dropfile/pcboard.h"
#include "lintel/dropfile/registry.h"
#include "lintel/text.h"

namespace lintel {

namespace {
constexpr int16_t kDoorSysLocation = 30;
}  // namespace

CodecSettings Door::Settings() { return {s_.DropFilePath, p_.clock.Now(), drop_.config}; }

std::string Door::ReadDropBytes(const std::string& path, int16_t location) {
  RequireDropFile(path, location);
  return p_.files.ReadWhole(ResolvePath(path));
}

void Door::ReadDropFile(const DropFileFormat& format) {
  Trap(Module::Getsys, [&] {
    switch (format.staging) {
      case Staging::OneFile:
        format.parse(ReadDropBytes(s_.DropFilePath, format.location), Settings(), s_, drop_);
        break;
      case Staging::Userinfo: {
        const std::string& path = s_.DropFilePath;
        const std::string door_sys = path.substr(0, path.size() - 12) + "DOOR.SYS";
        ParseDoorSys(ReadDropBytes(door_sys, kDoorSysLocation), Settings(), s_, drop_);
        format.parse(ReadDropBytes(path, format.location), Settings(), s_, drop_);
        break;
      }
      case Staging::Pcboard:
        ReadPcboardFiles(false);
        break;
      case Staging::UsersSys:
        ReadPcboardFiles(true);
        break;
    }
  });
}

void Door::ReadPcboardFiles(bool users_sys) {
  const PcboardKind kind = users_sys ? PcboardKind::UsersSys : PcboardKind::PcboardSys;
  std::string record;
  if (!users_sys) {
    s_.DropFileKind = DropFileKind::PcboardSys;
    drop_.pcboard_sys_path = s_.DropFilePath;
    record = ReadDropBytes(s_.DropFilePath, 50);
  } else {
    s_.DropFileKind = DropFileKind::UsersSys;
    drop_.pcboard_sys_path = s_.DropFilePath.substr(0, s_.DropFilePath.size() - 9) + "PCBOARD.SYS";
    const std::filesystem::path path = ResolvePath(drop_.pcboard_sys_path);
    record = p_.files.ReadWhole(path);
    if (record.size() < kPcboardSysSize) {
      SetUpFailure("Error reading PCBOARD.SYS", path.string(),
                   "holds " + std::to_string(record.size()) + " bytes; its record has 128");
      auto& sc = p_.screen;
      sc.Beep();
      // On a line of its own, not after the start-up report's last words.
      sc.WriteConsole(std::string(sc.CursorColumn() > 1 ? "\r\n" : "") +
                      "Error reading PCBOARD.SYS\r\n");
      Delay(4, true);
      EndFailedSetUp();
    }
  }
  ParsePcboardSys(record, kind, s_, drop_);
  if (s_.BaudRate.empty()) throw DoorExit{0};  // no caller: the BBS wants nothing of us
  s_.PcbDatPath = PcboardDatPath(s_.DropFilePath, kind, p_.env.Get("PCBDAT"));
  ParsePcboardDat(p_.files.ReadWhole(ResolvePath(s_.PcbDatPath)), s_);

  const int64_t offset = UserRecordOffset(s_.UserRecordNumber);
  const std::unique_ptr<platform::File> users =
      p_.files.Open(UserFilePath(), platform::OpenMode::Read);
  std::string user_record(kUserRecordSize, '\0');
  user_record.resize(users->ReadAt(offset, user_record.data(), kUserRecordSize));
  ParseUserRecord(user_record, kind, s_, drop_);

  if (users_sys) ParseUsersSys(p_.files.ReadWhole(ResolvePath(s_.DropFilePath)), s_, drop_);
}

std::filesystem::path Door::UserFilePath() {
  // PCBOARD.DAT may name the user file as DOS had it (C:\PCB\MAIN\USERS): the drive goes,
  // the backslashes become slashes, and the name is matched without regard to case.
  std::string name = Trim(s_.UsersFilePath);
  if (name.size() >= 2 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':')
    name = name.substr(2);
  std::replace(name.begin(), name.end(), '\\', '/');
  const std::filesystem::path path = ResolvePath(name);
  if (p_.files.CanRead(path)) return path;
  // Moved from the DOS drive: the file of that name beside PCBOARD.DAT.
  const std::string last = name.substr(name.find_last_of('/') + 1);
  const std::filesystem::path beside =
      p_.files.Resolve(ResolvePath(s_.PcbDatPath).parent_path(), last);
  return !last.empty() && p_.files.CanRead(beside) ? beside : path;
}

void Door::WriteUserRecord() {
  const std::unique_ptr<platform::File> users =
      p_.files.Open(UserFilePath(), platform::OpenMode::ReadWrite);
  users->WriteAt(UserRecordOffset(s_.UserRecordNumber), FormatUserRecord(s_, drop_));
  users->Sync();
}

void Door::WriteBack(const DropFileFormat& format) {
  switch (format.staging) {
    case Staging::OneFile:
    case Staging::Userinfo:
      if (format.format)
        p_.files.Replace(ResolvePath(s_.DropFilePath), format.format(s_, drop_, Settings()));
      break;
    case Staging::Pcboard:
      WriteUserRecord();
      p_.files.Replace(ResolvePath(s_.DropFilePath), FormatPcboardSys(s_, drop_, true));
      break;
    case Staging::UsersSys:
      WriteUserRecord();
      p_.files.Replace(ResolvePath(drop_.pcboard_sys_path), FormatPcboardSys(s_, drop_, false));
      p_.files.Replace(ResolvePath(s_.DropFilePath), FormatUsersSys(s_, drop_, Settings()));
      break;
  }
}

}  // namespace lintel
