// The caller as the drop file tells of them: what the codecs read, the door changes (time left,
// the sysop's toggles, a local call after a lost carrier) and the codecs write back.
#pragma once

#include <cstdint>
#include <string>

namespace lintel {

// The door's own switches are bool. Flags that a drop file carries and gets back as read
// (PCBOARD.SYS's local display, printer, page bell and caller alarm, which the sysop's keys
// toggle) are -1 for true and 0 for false, as the BBS packages write them.
constexpr int16_t kTrue = -1;
constexpr int16_t kFalse = 0;

// The drop-file format of the call; the numbers are those of the BBS packages' door kits.
enum class DropFileKind : int16_t {
  None = 0,  // no drop file (a local start)
  PcboardSys = 1,
  UsersSys = 2,
  DoorSys = 3,
  Callinfo = 4,
  Unused = 5,  // never set
  Dorinfo = 6,
  Sfdoors = 7,
  Userinfo = 8,
  Gtuser = 9,
  Tribbs = 10,
  Door32 = 11,
};

// The two kinds that carry the PCBoard files (and their sysop flag).
constexpr bool IsPcboardKind(DropFileKind k) {
  return k == DropFileKind::PcboardSys || k == DropFileKind::UsersSys;
}

struct Caller {
  std::string DropFilePath;
  lintel::DropFileKind DropFileKind = lintel::DropFileKind::None;
  std::string UserName, FirstName, LastName;
  std::string City, Password, HomePhone, DataPhone, BirthDate, Alias;
  int32_t SecurityLevel = 0;
  int16_t TimesOn = 0;
  std::string LastCallDate;  // mm-dd-yy
  int16_t UserRecordNumber = 0;
  int32_t Uploads = 0, Downloads = 0;
  int16_t PageLength = 0;
  std::string ExpertMode, Protocol;
  int16_t TimeLeftAtEntry = 0;
  int16_t TimeLeft = 0;
  int16_t MinutesUsed = 0;
  int16_t LogonMinute = 0;
  std::string LogonTime;  // hh:mm
  int16_t SysopTimeAdjust = 0;
  std::string BaudRate, DteRate;
  int16_t ComPort = 0;
  std::string ComPortName;
  // DOOR32.SYS: 0 local, 1 serial, 2 telnet (-1: another format), the descriptor that
  // carries the call (and line 2 as read, which start-up checks), and the BBS software that
  // wrote the file.
  int16_t ConnectionType = -1;
  int32_t CommHandle = -1;
  std::string CommHandleText;
  std::string BbsSoftware;
  int16_t NodeNumber = 0;
  bool LocalMode = false;
  int16_t LocalDisplay = kTrue;
  bool AnsiEnabled = false;
  bool ColourEnabled = false;
  std::string GraphicsField;
  int16_t ErrorCorrected = 0;
  int16_t PrinterOn = 0, PageBell = 0, CallerAlarm = 0;
  std::string SysopFlag = " ";
  std::string BbsName, SysopFirstName, SysopLastName, SysopName;
  // The caller's line is handed over (a DOOR32.SYS handle; start-up sets it for any named line).
  bool FossilMode = false;

  // Fields that only one drop-file family carries; each family's file says what they mean.
  std::string NodeChat = " ";
  int16_t TimeAllowed = 0;
  int32_t DownloadBytesAllowed = 0;
  std::string Conference;
  std::string LanguageExt;
  std::string LastDirScanDate;
  std::string UserComment;
  int16_t ElapsedToday = 0;
  std::string RegExpiryDate;
  int32_t MessagesLeft = 0;
  int16_t LastConference = 0;
  int16_t UsersSysVersion = 0;
  int32_t DailyDownloadBytes = 0;
  int32_t TotalDownloadBytes = 0;
  int32_t TotalUploadBytes = 0;
  int16_t DeleteFlag = 0;
  std::string UsersFilePath;
  std::string PcbDatPath;
};

}  // namespace lintel
