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
      {1, Text(&Caller::UserName)},
      {2, Text(&Caller::BaudRate)},
      {3, Kept()},
      {4, Kept()},
      {5, YesNo(&Caller::ErrorCorrected)},
      {6, ReadThenKept([](Caller& s, const std::string& l) {
         // Takes the first five characters, so 14:30:15 gives 14:30. A shorter line is fine, as
         // substr from 0 simply takes what there is.
         s.LogonTime = Trim(l.substr(0, 5));
         // Worked out from the time just stored, so the two statements must keep this order.
         s.LogonMinute = MinuteFromHhMm(s.LogonTime);
       })},
      {7, Kept()},
      {8, NumberOut(&Caller::TimeLeftAtEntry, &Caller::TimeLeft)},
      {9, Kept()},
      {10, Number(&Caller::LastConference)},
      {11, KeptNumber()},
      {12, Kept()},
      {13, KeptNumber()},
      {14, Kept()},
      {15, Text(&Caller::Alias)},
      // Nothing in the call corresponds to this line: the BBS gets back what it wrote.
      {16, Kept()},
      {17, KeptNumber()},
      {18, KeptNumber()},
      {19,
       {[](Caller& s, const std::string& l) { s.LastDirScanDate = l; },
        [](const Caller& s, const std::string&) { return Trim(s.LastDirScanDate); }}},
  };
  return table;
}
}  // namespace

// Sets no starting values, unlike ParseSfdoors: whatever these lines do not give stays as the
// DOOR.SYS read before it left it.
void ParseUserinfo(std::string_view bytes, const CodecSettings&, Caller& s, DropFileMemory& kept) {
  ReadLineTable(Table(), s, TextTable(bytes, kLines, true, kept));
  // Exit looks up the writer by this kind, so it has to name USERINFO.DAT once both files are
  // read.
  s.DropFileKind = DropFileKind::Userinfo;
}

std::string FormatUserinfo(const Caller& s, const DropFileMemory& kept, const CodecSettings&) {
  return TextWithExtra(WriteLineTable(Table(), s, kept.lines, kLines), kept);
}

}  // namespace lintel
