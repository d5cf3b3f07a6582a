// USERS.SYS (kind 2): the caller's PCBoard user record beside PCBOARD.SYS, 258 bytes before
// version 1500 and 285 bytes from it on.
//
//   0 int16 version   39 byte (set to 1)   40 UserName(26)   66 City(25)   91 Password(13)
//   104 DataPhone(14)   118 HomePhone(14)   134 hh:mm and a blank   140 byte expert
//   141 Protocol   145 int16 SecurityLevel   147 int16 TimesOn   149 byte PageLength
//   150 int16 Uploads   152 int16 Downloads   154 int32 DailyDownloadBytes
//   158 UserComment(31)   220 int16 ElapsedToday   222 word expiry day number
//   226 int16 LastConference   228 int32 TotalDownloadBytes   232 int32 TotalUploadBytes
//   236 byte DeleteFlag   250 int32 (kept)   254 int32 MessagesLeft
//   258 alias flag   259 Alias(26)                      (version 1500 and later)
#include "lintel/dropfile/binary_fields.h"
#include "lintel/dropfile/pcboard.h"
#include "lintel/failure.h"
#include "lintel/text.h"

namespace lintel {

namespace {
size_t RecordSize(int16_t version) { return version < 1500 ? 258 : 285; }
}  // namespace

void ParseUsersSys(std::string_view bytes, Caller& s, DropFileMemory& kept) {
  const std::string users(bytes);
  if (users.size() < 258) throw RuntimeFailure{failure::kInputPastEnd};
  s.UsersSysVersion = GetInt16(users, 0);
  // Some BBSes mark the file 1500 or later but write only the 258 bytes before the alias:
  // it is read (and written back) at the size it has, with an empty alias.
  const bool with_alias =
      s.UsersSysVersion >= 1500 && users.size() >= RecordSize(s.UsersSysVersion);
  kept.users_sys = users;
  s.UserName = GetTrimmed(users, 40, 26);
  s.City = GetTrimmed(users, 66, 25);
  s.Password = GetTrimmed(users, 91, 13);
  s.DataPhone = GetTrimmed(users, 104, 14);
  s.HomePhone = GetTrimmed(users, 118, 14);
  s.ExpertMode = GetByte(users, 140) == 1 ? "Y" : "N";
  s.Protocol = GetRaw(users, 141, 1);
  s.SecurityLevel = GetInt16(users, 145);
  s.TimesOn = GetInt16(users, 147);
  s.PageLength = GetByte(users, 149);
  s.Uploads = GetInt16(users, 150);
  s.Downloads = GetInt16(users, 152);
  s.DailyDownloadBytes = GetInt32(users, 154);
  s.UserComment = GetTrimmed(users, 158, 31);
  s.ElapsedToday = GetInt16(users, 220);
  s.LastConference = GetInt16(users, 226);
  s.TotalDownloadBytes = GetInt32(users, 228);
  s.TotalUploadBytes = GetInt32(users, 232);
  s.DeleteFlag = GetByte(users, 236);
  s.MessagesLeft = GetInt32(users, 254);
  s.Alias = with_alias && GetRaw(users, 258, 1) != "0" ? GetTrimmed(users, 259, 26) : "";
}

std::string FormatUsersSys(const Caller& s, const DropFileMemory& kept,
                           const CodecSettings& settings) {
  std::string users = kept.users_sys;
  SetByte(users, 39, 1);
  SetText(users, 134, 6, HourMinute(settings.now) + " ");
  SetText(users, 141, 1, s.Protocol.empty() ? " " : s.Protocol.substr(0, 1));
  SetInt16(users, 145, s.SecurityLevel);
  SetSaturatedByte(users, 149, s.PageLength);
  SetInt16(users, 150, s.Uploads);
  SetInt16(users, 152, s.Downloads);
  SetInt32(users, 154, s.DailyDownloadBytes);
  SetInt16(users, 220, ClampToInt16(int32_t{s.SysopTimeAdjust} + s.ElapsedToday));
  const std::string& e = s.RegExpiryDate;
  SetInt16(users, 222,
           PcbDateNumber(1900 + static_cast<int>(LeadingDigits(e.substr(0, 2))),
                         static_cast<int>(LeadingDigits(e.size() > 2 ? e.substr(2, 2) : "")),
                         static_cast<int>(LeadingDigits(e.size() > 4 ? e.substr(4, 2) : ""))));
  SetInt16(users, 226, s.LastConference);
  SetInt32(users, 228, s.TotalDownloadBytes);
  SetInt32(users, 232, s.TotalUploadBytes);
  SetByte(users, 236, static_cast<uint8_t>(s.DeleteFlag));
  SetInt32(users, 254, s.MessagesLeft);
  if (RecordSize(s.UsersSysVersion) == 285 && users.size() >= 285) SetText(users, 259, 26, s.Alias);
  return users;
}

}  // namespace lintel
