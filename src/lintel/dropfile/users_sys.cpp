// USERS.SYS (kind 2): the caller's PCBoard user record beside PCBOARD.SYS, 258 bytes before
// version 1500 and 285 bytes from it on (the alias block). The record is the field table
// below: offset, width, when read, when written, conversion.
#include "lintel/dropfile/binary_fields.h"
#include "lintel/dropfile/pcboard.h"
#include "lintel/failure.h"
#include "lintel/text.h"

namespace lintel {

namespace {
using C = Caller;
using platform::LocalTime;

size_t RecordSize(int16_t version) { return version < 1500 ? 258 : 285; }

// The byte at 39, which the write-back sets to 1.
FieldCodec One() {
  return WriteOnly([](const C&, std::string& b, const LocalTime&) { SetByte(b, 0, 1); }, 1);
}

// The time of the write-back, hh:mm and a blank.
FieldCodec WriteBackTime() {
  return WriteOnly([](const C&, std::string& b,
                      const LocalTime& now) { SetText(b, 0, b.size(), HourMinute(now) + " "); },
                   0);
}

// Expert mode: 1 is on.
FieldCodec Expert() {
  return ReadOnly([](C& s, std::string_view b) { s.ExpertMode = GetByte(b, 0) == 1 ? "Y" : "N"; });
}

// The minutes used today, written with the sysop's adjustment.
FieldCodec MinutesToday() {
  return {Int16(&C::ElapsedToday).read,
          [](const C& s, std::string& b, const LocalTime&) {
            SetInt16(b, 0, ClampToInt16(int32_t{s.SysopTimeAdjust} + s.ElapsedToday));
          },
          2};
}

// The day number of the expiry date (yymmdd, from the user file).
FieldCodec ExpiryDay() {
  return WriteOnly(
      [](const C& s, std::string& b, const LocalTime&) {
        const std::string& e = s.RegExpiryDate;
        const auto part = [&](size_t at) {
          return static_cast<int>(LeadingDigits(e.size() > at ? e.substr(at, 2) : ""));
        };
        SetInt16(b, 0, PcbDateNumber(1900 + part(0), part(2), part(4)));
      },
      2);
}

// The alias flag ("0": none), kept as read, and the alias.
FieldCodec AliasBlock() {
  return {
      [](C& s, std::string_view b) { s.Alias = b.substr(0, 1) != "0" ? GetTrimmed(b, 1, 26) : ""; },
      [](const C& s, std::string& b, const LocalTime&) { SetText(b, 1, 26, s.Alias); }, 27};
}
}  // namespace

const FieldTable& UsersSysFields() {
  using enum When;
  static const FieldTable table = {
      // offset, width, read, written, conversion
      {0, 2, Always, Never, Int16(&C::UsersSysVersion)},
      {39, 1, Never, Always, One()},
      {40, 26, Always, Never, Trimmed(&C::UserName)},
      {66, 25, Always, Never, Trimmed(&C::City)},
      {91, 13, Always, Never, Trimmed(&C::Password)},
      {104, 14, Always, Never, Trimmed(&C::DataPhone)},
      {118, 14, Always, Never, Trimmed(&C::HomePhone)},
      {134, 6, Never, Always, WriteBackTime()},
      {140, 1, Always, Never, Expert()},
      {141, 1, Always, Always, Char(&C::Protocol)},
      {145, 2, Always, Always, Int16(&C::SecurityLevel)},
      {147, 2, Always, Never, Int16(&C::TimesOn)},
      {149, 1, Always, Always, ClampedByte(&C::PageLength)},
      {150, 2, Always, Always, Int16(&C::Uploads)},
      {152, 2, Always, Always, Int16(&C::Downloads)},
      {154, 4, Always, Always, Int32(&C::DailyDownloadBytes)},
      {158, 31, Always, Never, Trimmed(&C::UserComment)},
      {220, 2, Always, Always, MinutesToday()},
      {222, 2, Never, Always, ExpiryDay()},
      {226, 2, Always, Always, Int16(&C::LastConference)},
      {228, 4, Always, Always, Int32(&C::TotalDownloadBytes)},
      {232, 4, Always, Always, Int32(&C::TotalUploadBytes)},
      {236, 1, Always, Always, Byte(&C::DeleteFlag)},
      {250, 4, Never, Never, KeptBytes()},  // a number nothing in the call holds
      {254, 4, Always, Always, Int32(&C::MessagesLeft)},
      {258, 27, Always, Always, AliasBlock()},  // version 1500 and later
  };
  return table;
}

void ParseUsersSys(std::string_view bytes, Caller& s, DropFileMemory& kept) {
  if (bytes.size() < 258) throw RuntimeFailure{failure::kInputPastEnd};
  kept.users_sys = std::string(bytes);
  // Some BBSes mark the file 1500 or later but write only the 258 bytes before the alias:
  // it is read (and written back) at the size it has, with an empty alias.
  ReadFields(UsersSysFields(), bytes, {RecordSize(GetInt16(bytes, 0))}, s);
}

std::string FormatUsersSys(const Caller& s, const DropFileMemory& kept,
                           const CodecSettings& settings) {
  std::string users = kept.users_sys;
  WriteFields(UsersSysFields(), s, {.size = RecordSize(s.UsersSysVersion), .now = settings.now},
              users);
  return users;
}

}  // namespace lintel
