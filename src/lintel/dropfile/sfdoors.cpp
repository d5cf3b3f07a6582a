// SFDOORS.DAT (kind 7): 33 lines.
#include "lintel/dropfile/common.h"
#include "lintel/dropfile/formats.h"
#include "lintel/dropfile/line_table.h"
#include "lintel/text.h"

namespace lintel {

namespace {
constexpr int kLines = 33;

// Case does not matter, but blanks do: the line is not trimmed, so TRUE followed by a blank is not
// true.
bool IsTrue(const std::string& l) { return Upper(l) == "TRUE"; }

const LineTable& Table() {
  static const LineTable table = {
      {1, Number(&Caller::UserRecordNumber)},
      {2, Text(&Caller::UserName)},
      {3, Text(&Caller::Password)},
      {4, Text(&Caller::FirstName)},
      {5,
       {[](Caller& s, const std::string& l) { s.BaudRate = LeadingValue(l) == 0 ? "LOCAL" : l; },
        [](const Caller& s, const std::string&) {
          // Undoes the reader, which turns a rate of 0 into LOCAL; other rates go back as the text
          // held in BaudRate.
          return s.BaudRate == "LOCAL" ? std::string("0") : s.BaudRate;
        }}},
      {6, Number(&Caller::ComPort)},
      {7, NumberOut(&Caller::TimeLeftAtEntry, &Caller::TimeLeft)},
      {8, KeptNumber()},
      {9, Kept()},
      {10, ReadThenKept([](Caller& s, const std::string& l) {
         // Can only switch the two settings on. Any other text leaves them as they were before the
         // line was read.
         if (IsTrue(l)) s.AnsiEnabled = s.ColourEnabled = true;
       })},
      {11, Number(&Caller::SecurityLevel)},
      {12, Number(&Caller::Uploads)},
      {13, Number(&Caller::Downloads)},
      {14, Number(&Caller::TimeAllowed)},
      {15,
       {[](Caller& s, const std::string& l) {
          // Seconds since midnight run up to 86399, too many for 16 bits, hence the 32-bit read.
          // 52200 gives 14 hours and 1800 seconds left over, so 14:30.
          const int32_t seconds = LineNumber32(l);
          s.LogonTime =
              std::to_string(seconds / 3600) + ":" + std::to_string((seconds % 3600) / 60);
        },
        KeptNumber().write}},
      // Held as minutes times 60 by the reader; written back as the number the BBS wrote.
      {16, KeptNumber()},
      {17, Kept()},
      {18, Kept()},
      {19, Kept()},
      {20, Kept()},
      {21,
       {[](Caller& s, const std::string& l) {
          if (IsTrue(l)) s.ErrorCorrected = kTrue;
        },
        [](const Caller& s, const std::string&) {
          return std::string(s.ErrorCorrected ? "TRUE" : "FALSE");
        }}},
      {22, Kept()},
      {23, Kept()},
      {24, Number(&Caller::NodeNumber)},
      {25, KeptNumber()},
      {26, KeptNumber()},
      {27, KeptNumber()},
      {28, KeptNumber()},
      {29, KeptNumber()},
      {30, KeptNumber()},
      {31, Text(&Caller::HomePhone)},
      {32, Text(&Caller::City)},
      {33, Kept()},
  };
  return table;
}
}  // namespace

void ParseSfdoors(std::string_view bytes, const CodecSettings& settings, Caller& s,
                  DropFileMemory& kept) {
  s.DropFileKind = DropFileKind::Sfdoors;
  s.LocalDisplay = kTrue;
  s.LastCallDate = MmDdYy(settings.now);
  SetLogonTo(settings.now, s);
  s.TimesOn = 1;
  ReadLineTable(Table(), s, TextTable(bytes, kLines, true, kept));
}

std::string FormatSfdoors(const Caller& s, const DropFileMemory& kept, const CodecSettings&) {
  const int count =
      WrittenLineCount(kept.lines[33].empty() && kept.extra.empty() ? 32 : kLines, kLines, kept);
  return TextWithExtra(WriteLineTable(Table(), s, kept.lines, count), kept);
}

}  // namespace lintel
