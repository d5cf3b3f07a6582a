// PCBOARD.SYS (kind 1), PCBOARD.DAT and the BBS user file. The two binary records are the
// field tables below: offset, width, when read, when written, conversion.
#include "lintel/dropfile/pcboard.h"

#include "lintel/dropfile/binary_fields.h"
#include "lintel/dropfile/text_file.h"
#include "lintel/failure.h"
#include "lintel/text.h"

namespace lintel {

namespace {
using C = Caller;
using platform::LocalTime;

// Graphics: "Y" is colour, anything else none.
FieldCodec Graphics() {
  return {[](C& s, std::string_view b) {
            // Only an exact upper-case Y counts: a lower-case y or a blank is stored as N, and the
            // write takes this stored letter, not the byte that was read.
            s.GraphicsField = b == "Y" ? "Y" : "N";
            s.ColourEnabled = s.GraphicsField == "Y";
          },
          Char(&C::GraphicsField).write, 1};
}

// The connect rate: empty when there is no caller.
FieldCodec ConnectRate() {
  return ReadOnly([](C& s, std::string_view b) { s.BaudRate = Upper(GetTrimmed(b, 0, b.size())); });
}

// The download limit, in K bytes.
FieldCodec Kilobytes() {
  // The record counts in units of 1024 bytes, so 64 is held as 65536 and goes back as 64. The
  // division drops a remainder: 65535 would go back as 63.
  return {[](C& s, std::string_view b) { s.DownloadBytesAllowed = GetInt16(b, 0) * 1024; },
          [](const C& s, std::string& b, const LocalTime&) {
            SetInt16(b, 0, s.DownloadBytesAllowed / 1024);
          },
          2};
}

// The language's file extension, written trimmed.
FieldCodec Language() {
  return {Raw(&C::LanguageExt).read,
          [](const C& s, std::string& b, const LocalTime&) {
            SetText(b, 0, b.size(), Trim(s.LanguageExt));
          },
          0};
}

// The port, one digit.
FieldCodec PortDigit() {
  return ReadOnly(
      [](C& s, std::string_view b) { s.ComPort = static_cast<int16_t>(LeadingDigits(b)); });
}

// The last call, yymmdd in the record and mm-dd-yy in the call.
FieldCodec LastCall() {
  return {[](C& s, std::string_view b) { s.LastCallDate = YymmddToMmDdYy(std::string(b)); },
          [](const C& s, std::string& b, const LocalTime&) {
            SetText(b, 0, b.size(), MmDdYyToYymmdd(s.LastCallDate));
          },
          0};
}
}  // namespace

// One table serves both directions, so a row's offset and width cannot differ between
// ParsePcboardSys and FormatPcboardSys. Bytes that no row covers (66 to 79, 112 to 124, 126 and
// 127) go back as they were kept, since the write starts from the kept record. The language row is
// the only one written under PcboardCall.
const FieldTable& PcboardSysFields() {
  using enum When;
  static const FieldTable table = {
      // offset, width, read, written, conversion
      {0, 2, Always, Always, Flag(&C::LocalDisplay)},
      {2, 2, Always, Always, Flag(&C::PrinterOn)},
      {4, 2, Always, Always, Flag(&C::PageBell)},
      {6, 2, Always, Always, Flag(&C::CallerAlarm)},
      {8, 1, Always, Always, Char(&C::SysopFlag)},
      {9, 2, Always, Never, Flag(&C::ErrorCorrected)},
      {11, 1, Always, Always, Graphics()},
      {12, 1, Always, Always, Char(&C::NodeChat)},
      {13, 5, Always, Never, Trimmed(&C::DteRate)},
      {18, 5, Always, Never, ConnectRate()},
      {23, 2, Always, Never, Int16(&C::UserRecordNumber)},
      {25, 15, Always, Never, Trimmed(&C::FirstName)},
      {40, 12, PcboardCall, Never, Trimmed(&C::Password)},
      {52, 2, Always, Never, Int16(&C::LogonMinute)},
      {54, 2, PcboardCall, Always, Int16(&C::MinutesUsed)},
      {56, 5, Always, Never, Raw(&C::LogonTime)},
      {61, 2, Always, Never, Int16(&C::TimeAllowed)},
      {63, 2, Always, Always, Kilobytes()},
      {65, 1, Always, Never, Raw(&C::Conference)},
      {80, 4, PcboardCall, PcboardCall, Language()},
      {84, 25, PcboardCall, Never, Trimmed(&C::UserName)},
      {109, 2, Always, Always, Int16Out(&C::TimeLeftAtEntry, &C::TimeLeft)},
      {111, 1, Always, Never, Byte(&C::NodeNumber)},
      {125, 1, Always, Never, PortDigit()},
  };
  return table;
}

// The caller's record of the user file. One-byte fields: a level or page length the sysop
// keys pushed past 0..255 is held at the nearest bound, so the BBS still gets its record back.
const FieldTable& UserRecordFields() {
  using enum When;
  // On a USERS.SYS call just the three dates marked Always are read here. The other rows, except
  // the minutes at 183, are still written, so USERS.SYS must have filled those Caller fields
  // before FormatUserRecord runs.
  static const FieldTable table = {
      // offset, width, read, written, conversion
      {25, 24, PcboardCall, Always, Trimmed(&C::City)},
      {61, 13, PcboardCall, Always, Trimmed(&C::DataPhone)},
      {74, 13, PcboardCall, Always, Trimmed(&C::HomePhone)},
      {87, 6, Always, Always, LastCall()},
      {98, 1, PcboardCall, Always, Char(&C::ExpertMode)},
      {99, 1, PcboardCall, Always, Char(&C::Protocol)},
      {101, 6, Always, Always, Raw(&C::LastDirScanDate)},
      {107, 1, PcboardCall, Always, ClampedByte(&C::SecurityLevel)},
      {108, 2, PcboardCall, Always, Int16(&C::TimesOn)},
      {110, 1, PcboardCall, Always, ClampedByte(&C::PageLength)},
      {111, 2, PcboardCall, Always, Int16(&C::Uploads)},
      {113, 2, PcboardCall, Always, Int16(&C::Downloads)},
      {123, 30, PcboardCall, Always, Trimmed(&C::UserComment)},
      {183, 2, PcboardCall, Never, Int16(&C::ElapsedToday)},
      {185, 6, Always, Always, Raw(&C::RegExpiryDate)},
  };
  return table;
}

std::string YymmddToMmDdYy(const std::string& yymmdd) {
  const std::string d = Trim(yymmdd);
  // A blank or short date comes back trimmed, without separators, which keeps the substr calls
  // below within the text.
  if (d.size() < 6) return d;
  // For 931224 the pieces are 12, 24 and 93, giving 12-24-93.
  return d.substr(2, 2) + "-" + d.substr(4, 2) + "-" + d.substr(0, 2);
}

std::string MmDdYyToYymmdd(const std::string& m) {
  // Text too short to be mm-dd-yy is passed on padded, so an empty date becomes a blank field
  // rather than failing in substr.
  if (m.size() < 8) return PadRight(m, 6);
  return m.substr(6, 2) + m.substr(0, 2) + m.substr(3, 2);
}

uint16_t PcbDateNumber(int year, int month, int day) {
  static const int kBefore[13] = {0, 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  // 365.25 days a year in whole numbers, plus the days before the month in a 365-day year. For 24
  // December 1993: 93 * 36525 / 100 is 33968, plus 24 and 334 gives 34326. A month outside 1 to 12
  // adds nothing and never indexes the table, so year 1900, month 0, day 0 gives 0.
  const int32_t days =
      (year - 1900) * 36525 / 100 + day + (month >= 2 && month <= 12 ? kBefore[month] : 0);
  // The field is one 16-bit word, so the count starts over: 65536 is stored as 0.
  return static_cast<uint16_t>(days & 0xFFFF);
}

void ParsePcboardSys(std::string_view bytes, PcboardKind kind, Caller& s, DropFileMemory& kept) {
  std::string rec(bytes);
  // A short record is filled with NULs so that the rows up to byte 127 have bytes to read. A
  // longer one is not cut, and its tail goes back with the kept copy.
  if (rec.size() < kPcboardSysSize) rec.resize(kPcboardSysSize, '\0');
  kept.pcboard_sys = rec;
  s.DropFileKind =
      kind == PcboardKind::PcboardSys ? DropFileKind::PcboardSys : DropFileKind::UsersSys;
  ReadFields(PcboardSysFields(), rec, {kPcboardSysSize, kind == PcboardKind::PcboardSys}, s);
}

std::string FormatPcboardSys(const Caller& s, const DropFileMemory& kept, bool with_language) {
  std::string rec = kept.pcboard_sys;
  // The second setting is what PcboardCall rows depend on. Here it carries with_language, where
  // the parse passes the kind of call.
  WriteFields(PcboardSysFields(), s, {kPcboardSysSize, with_language}, rec);
  return rec;
}

std::string PcboardDatPath(const std::string& drop_path, PcboardKind kind,
                           const std::optional<std::string>& pcbdat) {
  if (pcbdat && !pcbdat->empty()) return *pcbdat;
  // Replaces the three letters SYS, so PCBOARD.SYS becomes PCBOARD.DAT in the same directory. Both
  // cuts count characters from the end and rely on the path ending in the name that belongs to its
  // kind.
  if (kind == PcboardKind::PcboardSys) return drop_path.substr(0, drop_path.size() - 3) + "DAT";
  // Nine characters is the length of USERS.SYS.
  return drop_path.substr(0, drop_path.size() - 9) + "PCBOARD.DAT";
}

void ParsePcboardDat(std::string_view bytes, Caller& s) {
  const std::vector<std::string> lines = SplitTextLines(std::string(bytes));
  if (lines.size() < 119) throw RuntimeFailure{failure::kInputPastEnd};
  s.UsersFilePath = lines[28];
  // Only a blank flag is changed. This has to run after ParsePcboardSys, which sets SysopFlag from
  // the record and would overwrite the X.
  if (s.SysopFlag == " " && LeadingValue(lines[77]) == -1) s.SysopFlag = "X";
}

int64_t UserRecordOffset(int16_t record_number) {
  // Records count from 1: record 1 is at offset 0 and record 3 at 800. Zero or less would give an
  // offset before the start of the file.
  if (record_number < 1) throw RuntimeFailure{failure::kBadRecordNumber};
  return static_cast<int64_t>(kUserRecordSize) * (record_number - 1);
}

void ParseUserRecord(std::string_view record, PcboardKind kind, Caller& s, DropFileMemory& kept) {
  // Unlike PCBOARD.SYS, a short record is refused here rather than filled up. Bytes past the 400th
  // are ignored.
  if (record.size() < kUserRecordSize) throw RuntimeFailure{failure::kInputPastEnd};
  const std::string rec(record.substr(0, kUserRecordSize));
  kept.user_record = rec;
  ReadFields(UserRecordFields(), rec, {kUserRecordSize, kind == PcboardKind::PcboardSys}, s);
}

std::string FormatUserRecord(const Caller& s, const DropFileMemory& kept) {
  std::string rec = kept.user_record;
  WriteFields(UserRecordFields(), s, {kUserRecordSize}, rec);
  return rec;
}

}  // namespace lintel
