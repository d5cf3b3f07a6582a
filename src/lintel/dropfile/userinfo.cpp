// USERINFO.DAT (kind 8): 19 lines that complete the DOOR.SYS beside it.
#include "lintel/dropfile/common.h"
#include "lintel/dropfile/formats.h"
#include "lintel/dropfile/line_table.h"
#include "lintel/text.h"

namespace lintel {

namespace {
constexpr int kLines = 19;

const LineTable& Table() {
  static const LineTable table = {
      {1, Text(&CallState::UserName)},
      {2, Text(&CallState::BaudRate)},
      {3, Kept()},
      {4, Kept()},
      {5, YesNo(&CallState::ErrorCorrected)},
      {6, ReadThenKept([](CallState& s, const std::string& l) {
         s.LogonTime = Trim(l.substr(0, 5));
         s.LogonMinute = MinuteFromHhMm(s.LogonTime);
       })},
      {7, Kept()},
      {8, NumberOut(&CallState::TimeLeftAtEntry, &CallState::TimeLeft)},
      {9, Kept()},
      {10, Number(&CallState::LastConference)},
      {11, KeptNumber()},
      {12, Kept()},
      {13, KeptNumber()},
      {14, Kept()},
      {15, Text(&CallState::Alias)},
      // Nothing in the call corresponds to this line: the BBS gets back what it wrote.
      {16, Kept()},
      {17, KeptNumber()},
      {18, KeptNumber()},
      {19,
       {[](CallState& s, const std::string& l) { s.LastDirScanDate = l; },
        [](const CallState& s, const std::string&) { return Trim(s.LastDirScanDate); }}},
  };
  return table;
}
}  // namespace

void ParseUserinfo(std::string_view bytes, const CodecSettings&, CallState& s,
                   DropFileMemory& kept) {
  ReadLineTable(Table(), s, TextTable(bytes, kLines, true, kept));
  s.DropFileKind = DropFileKind::Userinfo;
}

std::string FormatUserinfo(const CallState& s, const DropFileMemory& kept, const CodecSettings&) {
  return TextWithExtra(WriteLineTable(Table(), s, kept.lines, kLines), kept);
}

}  // namespace lintel
