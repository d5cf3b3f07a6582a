// TRIBBS.SYS (kind 10): 18 lines, taken exactly as read except where a line is trimmed.
#include "lintel/dropfile/common.h"
#include "lintel/dropfile/formats.h"
#include "lintel/dropfile/line_table.h"
#include "lintel/text.h"

namespace lintel {

namespace {
constexpr int kLines = 18;

std::string ZeroWhenLocal(const std::string& rate) { return rate == "LOCAL" ? "0" : rate; }

const LineTable& Table() {
  static const LineTable table = {
      {1, Number(&Caller::UserRecordNumber)},
      {2,
       {[](Caller& s, const std::string& l) {
          s.UserName = l;
          const size_t blank = l.find(' ');
          if (blank != std::string::npos) s.FirstName = l.substr(0, blank);
        },
        [](const Caller& s, const std::string&) { return s.UserName; }}},
      {3, Text(&Caller::Password)},
      {4, Number(&Caller::SecurityLevel)},
      {5,
       {[](Caller& s, const std::string& l) { s.ExpertMode = Trim(l); },
        [](const Caller& s, const std::string&) { return s.ExpertMode; }}},
      // The caller's ANSI setting as the BBS keeps it; the exit's plain goodbye must not
      // turn it off in the BBS's records.
      {6,
       {[](Caller& s, const std::string& l) { s.AnsiEnabled = Trim(l) == "Y"; },
        [](const Caller&, const std::string& l) {
          return std::string(Trim(l) == "Y" ? "Y" : "N");
        }}},
      {7, NumberOut(&Caller::TimeLeftAtEntry, &Caller::TimeLeft)},
      {8, Text(&Caller::HomePhone)},
      {9, Text(&Caller::City)},
      {10, Text(&Caller::BirthDate)},
      {11, Number(&Caller::NodeNumber)},
      {12, Number(&Caller::ComPort)},
      {13,
       {[](Caller& s, const std::string& l) { s.BaudRate = l == "0" ? "LOCAL" : l; },
        [](const Caller& s, const std::string&) { return ZeroWhenLocal(s.BaudRate); }}},
      // A "0" here reads as the connect rate, so "LOCAL" goes back as "0" only when the
      // connect rate is LOCAL too; a line 14 that said LOCAL beside a real rate stays LOCAL.
      {14,
       {[](Caller& s, const std::string& l) { s.DteRate = l == "0" ? s.BaudRate : l; },
        [](const Caller& s, const std::string&) {
          return s.DteRate == s.BaudRate ? ZeroWhenLocal(s.DteRate) : s.DteRate;
        }}},
      {15, Kept()},
      {16,
       {[](Caller& s, const std::string& l) { s.ErrorCorrected = Trim(l) == "Y" ? kTrue : kFalse; },
        [](const Caller& s, const std::string&) {
          return std::string(s.ErrorCorrected ? "Y" : "N");
        }}},
      {17, Kept()},
      {18,
       {[](Caller& s, const std::string& l) {
          s.SysopName = Trim(l);
          const size_t blank = s.SysopName.find(' ');
          if (blank != std::string::npos) {
            s.SysopFirstName = s.SysopName.substr(0, blank);
            s.SysopLastName = s.SysopName.substr(blank + 1);
          }
        },
        [](const Caller& s, const std::string&) { return s.SysopName; }}},
  };
  return table;
}
}  // namespace

void ParseTribbs(std::string_view bytes, const CodecSettings& settings, Caller& s,
                 DropFileMemory& kept) {
  s.DropFileKind = DropFileKind::Tribbs;
  ReadLineTable(Table(), s, TextTable(bytes, kLines, false, kept));
  s.LocalDisplay = kTrue;
  SetLogonTo(settings.now, s);
  s.TimesOn = 1;
  s.LastCallDate = "01-01-80";
}

std::string FormatTribbs(const Caller& s, const DropFileMemory& kept, const CodecSettings&) {
  return TextWithExtra(WriteLineTable(Table(), s, kept.lines, kLines), kept);
}

}  // namespace lintel
