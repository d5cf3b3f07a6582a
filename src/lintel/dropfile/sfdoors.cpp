// SFDOORS.DAT (kind 7): 33 lines.
#include "lintel/dropfile/common.h"
#include "lintel/dropfile/formats.h"
#include "lintel/dropfile/line_table.h"
#include "lintel/text.h"

namespace lintel {

namespace {
constexpr int kLines = 33;

bool IsTrue(const std::string& l) { return Upper(l) == "TRUE"; }

const LineTable& Table() {
  static const LineTable table = {
      {1, Number(&CallState::UserRecordNumber)},
      {2, Text(&CallState::UserName)},
      {3, Text(&CallState::Password)},
      {4, Text(&CallState::FirstName)},
      {5,
       {[](CallState& s, const std::string& l) { s.BaudRate = LeadingValue(l) == 0 ? "LOCAL" : l; },
        [](const CallState& s, const std::string&) {
          return s.BaudRate == "LOCAL" ? std::string("0") : s.BaudRate;
        }}},
      {6, Number(&CallState::ComPort)},
      {7, NumberOut(&CallState::TimeLeftAtEntry, &CallState::TimeLeft)},
      {8, KeptNumber()},
      {9, Kept()},
      {10, ReadThenKept([](CallState& s, const std::string& l) {
         if (IsTrue(l)) s.AnsiEnabled = s.ColourEnabled = true;
       })},
      {11, Number(&CallState::SecurityLevel)},
      {12, Number(&CallState::Uploads)},
      {13, Number(&CallState::Downloads)},
      {14, Number(&CallState::TimeAllowed)},
      {15,
       {[](CallState& s, const std::string& l) {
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
       {[](CallState& s, const std::string& l) {
          if (IsTrue(l)) s.ErrorCorrected = kTrue;
        },
        [](const CallState& s, const std::string&) {
          return std::string(s.ErrorCorrected ? "TRUE" : "FALSE");
        }}},
      {22, Kept()},
      {23, Kept()},
      {24, Number(&CallState::NodeNumber)},
      {25, KeptNumber()},
      {26, KeptNumber()},
      {27, KeptNumber()},
      {28, KeptNumber()},
      {29, KeptNumber()},
      {30, KeptNumber()},
      {31, Text(&CallState::HomePhone)},
      {32, Text(&CallState::City)},
      {33, Kept()},
  };
  return table;
}
}  // namespace

void ParseSfdoors(std::string_view bytes, const CodecSettings& settings, CallState& s,
                  DropFileMemory& kept) {
  s.DropFileKind = DropFileKind::Sfdoors;
  s.LocalDisplay = kTrue;
  s.LastCallDate = MmDdYy(settings.now);
  SetLogonTo(settings.now, s);
  s.TimesOn = 1;
  ReadLineTable(Table(), s, TextTable(bytes, kLines, true, kept));
}

std::string FormatSfdoors(const CallState& s, const DropFileMemory& kept, const CodecSettings&) {
  const int count =
      WrittenLineCount(kept.lines[33].empty() && kept.extra.empty() ? 32 : kLines, kLines, kept);
  return TextWithExtra(WriteLineTable(Table(), s, kept.lines, count), kept);
}

}  // namespace lintel
