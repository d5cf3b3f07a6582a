// PCBOARD.SYS (kind 1), PCBOARD.DAT and the BBS user file.
//
// PCBOARD.SYS, one 128-byte record:
//   0 "-1"/" 0" LocalDisplay   2 PrinterOn   4 PageBell   6 CallerAlarm   8 SysopFlag
//   9 ErrorCorrected   11 graphics   12 NodeChat   13 DteRate(5)   18 BaudRate(5)
//   23 int16 UserRecordNumber   25 FirstName(15)   40 Password(12)   52 int16 LogonMinute
//   54 int16 MinutesUsed   56 LogonTime(5)   61 int16 TimeAllowed   63 int16 K bytes allowed
//   65 Conference   80 LanguageExt(4)   84 UserName(25)   109 int16 minutes left
//   111 byte NodeNumber   125 digit ComPort
// The user file, 400-byte records:
//   25 City(24)   61 DataPhone(13)   74 HomePhone(13)   87 last call yymmdd   98 ExpertMode
//   99 Protocol   101 LastDirScanDate(6)   107 byte SecurityLevel   108 int16 TimesOn
//   110 byte PageLength   111 int16 Uploads   113 int16 Downloads   123 UserComment(30)
//   183 int16 ElapsedToday   185 RegExpiryDate(6)
#include "lintel/dropfile/pcboard.h"

#include "lintel/dropfile/binary_fields.h"
#include "lintel/dropfile/text_file.h"
#include "lintel/failure.h"
#include "lintel/text.h"

namespace lintel {

namespace {
int16_t FlagFromText(std::string_view rec, size_t offset) {
  return GetRaw(rec, offset, 2) == "-1" ? kTrue : kFalse;
}

std::string FlagText(int16_t flag) {
  return flag < 0 ? std::to_string(flag) : " " + std::to_string(flag);
}

std::string FirstChar(const std::string& s) { return s.empty() ? " " : s.substr(0, 1); }
}  // namespace

std::string YymmddToMmDdYy(const std::string& yymmdd) {
  const std::string d = Trim(yymmdd);
  if (d.size() < 6) return d;
  return d.substr(2, 2) + "-" + d.substr(4, 2) + "-" + d.substr(0, 2);
}

std::string MmDdYyToYymmdd(const std::string& m) {
  if (m.size() < 8) return PadRight(m, 6);
  return m.substr(6, 2) + m.substr(0, 2) + m.substr(3, 2);
}

uint16_t PcbDateNumber(int year, int month, int day) {
  static const int kBefore[13] = {0, 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  const int32_t days =
      (year - 1900) * 36525 / 100 + day + (month >= 2 && month <= 12 ? kBefore[month] : 0);
  return static_cast<uint16_t>(days & 0xFFFF);
}

void ParsePcboardSys(std::string_view bytes, PcboardKind kind, Caller& s, DropFileMemory& kept) {
  std::string rec(bytes);
  if (rec.size() < kPcboardSysSize) rec.resize(kPcboardSysSize, '\0');
  kept.pcboard_sys = rec;
  s.DropFileKind =
      kind == PcboardKind::PcboardSys ? DropFileKind::PcboardSys : DropFileKind::UsersSys;
  const bool all = kind == PcboardKind::PcboardSys;
  s.BaudRate = Upper(GetTrimmed(rec, 18, 5));
  s.DteRate = GetTrimmed(rec, 13, 5);
  if (s.BaudRate.empty()) return;  // no caller: the door ends at once
  s.LocalDisplay = FlagFromText(rec, 0);
  s.PrinterOn = FlagFromText(rec, 2);
  s.PageBell = FlagFromText(rec, 4);
  s.CallerAlarm = FlagFromText(rec, 6);
  s.SysopFlag = GetRaw(rec, 8, 1);
  s.ErrorCorrected = FlagFromText(rec, 9);
  s.GraphicsField = GetRaw(rec, 11, 1) == "Y" ? "Y" : "N";
  s.ColourEnabled = s.GraphicsField == "Y";
  s.NodeChat = GetRaw(rec, 12, 1);
  s.UserRecordNumber = GetInt16(rec, 23);
  s.FirstName = GetTrimmed(rec, 25, 15);
  if (all) s.Password = GetTrimmed(rec, 40, 12);
  s.LogonMinute = GetInt16(rec, 52);
  if (all) s.MinutesUsed = GetInt16(rec, 54);
  s.LogonTime = GetRaw(rec, 56, 5);
  s.TimeAllowed = GetInt16(rec, 61);
  s.DownloadBytesAllowed = GetInt16(rec, 63) * 1024;
  s.Conference = GetRaw(rec, 65, 1);
  if (all) s.LanguageExt = GetRaw(rec, 80, 4);
  if (all) s.UserName = GetTrimmed(rec, 84, 25);
  s.TimeLeftAtEntry = GetInt16(rec, 109);
  s.NodeNumber = GetByte(rec, 111);
  s.ComPort = static_cast<int16_t>(LeadingDigits(GetRaw(rec, 125, 1)));
}

std::string FormatPcboardSys(const Caller& s, const DropFileMemory& kept, bool with_language) {
  std::string rec = kept.pcboard_sys;
  SetText(rec, 0, 2, FlagText(s.LocalDisplay));
  SetText(rec, 2, 2, FlagText(s.PrinterOn));
  SetText(rec, 4, 2, FlagText(s.PageBell));
  SetText(rec, 6, 2, FlagText(s.CallerAlarm));
  SetText(rec, 8, 1, FirstChar(s.SysopFlag));
  SetText(rec, 11, 1, FirstChar(s.GraphicsField));
  SetText(rec, 12, 1, FirstChar(s.NodeChat));
  SetInt16(rec, 54, s.MinutesUsed);
  SetInt16(rec, 63, s.DownloadBytesAllowed / 1024);
  if (with_language) SetText(rec, 80, 4, Trim(s.LanguageExt));
  SetInt16(rec, 109, s.TimeLeft);
  return rec;
}

std::string PcboardDatPath(const std::string& drop_path, PcboardKind kind,
                           const std::optional<std::string>& pcbdat) {
  if (pcbdat && !pcbdat->empty()) return *pcbdat;
  if (kind == PcboardKind::PcboardSys) return drop_path.substr(0, drop_path.size() - 3) + "DAT";
  return drop_path.substr(0, drop_path.size() - 9) + "PCBOARD.DAT";
}

void ParsePcboardDat(std::string_view bytes, Caller& s) {
  const std::vector<std::string> lines = SplitTextLines(std::string(bytes));
  if (lines.size() < 119) throw RuntimeFailure{failure::kInputPastEnd};
  s.UsersFilePath = lines[28];
  if (s.SysopFlag == " " && LeadingValue(lines[77]) == -1) s.SysopFlag = "X";
}

int64_t UserRecordOffset(int16_t record_number) {
  if (record_number < 1) throw RuntimeFailure{failure::kBadRecordNumber};
  return static_cast<int64_t>(kUserRecordSize) * (record_number - 1);
}

void ParseUserRecord(std::string_view record, PcboardKind kind, Caller& s, DropFileMemory& kept) {
  if (record.size() < kUserRecordSize) throw RuntimeFailure{failure::kInputPastEnd};
  const std::string rec(record.substr(0, kUserRecordSize));
  kept.user_record = rec;
  s.LastCallDate = YymmddToMmDdYy(GetRaw(rec, 87, 6));
  s.LastDirScanDate = GetRaw(rec, 101, 6);
  s.RegExpiryDate = GetRaw(rec, 185, 6);
  if (kind == PcboardKind::UsersSys) return;
  s.City = GetTrimmed(rec, 25, 24);
  s.DataPhone = GetTrimmed(rec, 61, 13);
  s.HomePhone = GetTrimmed(rec, 74, 13);
  s.ExpertMode = GetRaw(rec, 98, 1);
  s.Protocol = GetRaw(rec, 99, 1);
  s.SecurityLevel = GetByte(rec, 107);
  s.TimesOn = GetInt16(rec, 108);
  s.PageLength = GetByte(rec, 110);
  s.Uploads = GetInt16(rec, 111);
  s.Downloads = GetInt16(rec, 113);
  s.UserComment = GetTrimmed(rec, 123, 30);
  s.ElapsedToday = GetInt16(rec, 183);
}

std::string FormatUserRecord(const Caller& s, const DropFileMemory& kept) {
  std::string rec = kept.user_record;
  SetText(rec, 25, 24, s.City);
  SetText(rec, 61, 13, s.DataPhone);
  SetText(rec, 74, 13, s.HomePhone);
  SetText(rec, 87, 6, MmDdYyToYymmdd(s.LastCallDate));
  SetText(rec, 98, 1, FirstChar(s.ExpertMode));
  SetText(rec, 99, 1, FirstChar(s.Protocol));
  SetText(rec, 101, 6, s.LastDirScanDate);
  // One-byte fields: a level or page length the sysop keys pushed past 0..255 is held at the
  // nearest bound, so the BBS still gets its user record back.
  SetSaturatedByte(rec, 107, s.SecurityLevel);
  SetInt16(rec, 108, s.TimesOn);
  SetSaturatedByte(rec, 110, s.PageLength);
  SetInt16(rec, 111, s.Uploads);
  SetInt16(rec, 113, s.Downloads);
  SetText(rec, 123, 30, s.UserComment);
  SetText(rec, 185, 6, s.RegExpiryDate);
  return rec;
}

}  // namespace lintel
