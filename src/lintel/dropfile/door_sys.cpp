// DOOR.SYS: one value per line, up to 52 lines, read at start-up and rewritten at exit.
#include <string>

#include "lintel/dropfile/common.h"
#include "lintel/dropfile/formats.h"
#include "lintel/dropfile/line_table.h"
#include "lintel/dropfile/text_file.h"
#include "lintel/failure.h"
#include "lintel/text.h"

namespace lintel {

namespace {
constexpr int kLines = 52;
constexpr int16_t kLocation = 30;

// mm/dd/yy becomes mm-dd-yy.
std::string DashedDate(const std::string& d) {
  // Below five characters there is no full day part, and substr(3, 2) would throw on fewer than
  // three.
  if (d.size() < 5) return d;
  // The year is the last two characters, so 03/15/1994 also becomes 03-15-94.
  return d.substr(0, 2) + "-" + d.substr(3, 2) + "-" + d.substr(d.size() >= 2 ? d.size() - 2 : 0);
}

const LineTable& Table() {
  // Rows must stay in ascending order without gaps: WriteLineTable appends one line per row and
  // stops at the first row past its count, so a missing row would move later lines up.
  static const LineTable table = {
      {1,
       {[](Caller& s, const std::string& l) {
          // LOCAL becomes COM0:, whose port number 0 fails the range check below; COM0: is also
          // what goes back to the file.
          s.ComPortName = Upper(l) == "LOCAL" ? "COM0:" : l;
          s.ComPort = PortFromLine(s.ComPortName);
          if (s.ComPort <= 0 || s.ComPort > 15) {
            s.ComPort = 0;
            s.LocalMode = true;
          }
        },
        [](const Caller& s, const std::string&) { return s.ComPortName; }}},
      {2, ReadThenKept(
              [](Caller& s, const std::string& l) { s.BaudRate = s.ComPort == 0 ? "LOCAL" : l; })},
      {3, KeptNumber()},
      {4, Number(&Caller::NodeNumber)},
      {5, Text(&Caller::DteRate)},
      {6, YesNo(&Caller::LocalDisplay)},
      {7, YesNo(&Caller::PrinterOn)},
      {8, YesNo(&Caller::PageBell)},
      {9, YesNo(&Caller::CallerAlarm)},
      {10, Text(&Caller::UserName)},
      {11, Text(&Caller::City)},
      {12, Text(&Caller::HomePhone)},
      {13, Text(&Caller::DataPhone)},
      {14, Text(&Caller::Password)},
      {15, Number(&Caller::SecurityLevel)},
      {16, Number(&Caller::TimesOn)},
      {17,
       {[](Caller& s, const std::string& l) { s.LastCallDate = DashedDate(l); },
        [](const Caller& s, const std::string&) { return s.LastCallDate; }}},
      {18, Kept()},
      {19, NumberOut(&Caller::TimeLeftAtEntry, &Caller::TimeLeft)},
      {20,
       {[](Caller& s, const std::string& l) {
          s.GraphicsField = Upper(l);
          s.ColourEnabled = s.GraphicsField == "GR" || s.GraphicsField == "RIP";
        },
        [](const Caller& s, const std::string&) { return s.GraphicsField; }}},
      {21, Number(&Caller::PageLength)},
      {22, Text(&Caller::ExpertMode)},
      {23, Kept()},
      {24,
       {[](Caller& s, const std::string& l) { s.Conference = l; },
        [](const Caller& s, const std::string&) { return TrimLeft(s.Conference); }}},
      {25, Text(&Caller::RegExpiryDate)},
      {26, Number(&Caller::UserRecordNumber)},
      {27, Text(&Caller::Protocol)},
      {28, Number(&Caller::Uploads)},
      {29, Number(&Caller::Downloads)},
      {30, KeptNumber()},
      {31, KeptNumber()},
      {32, Text(&Caller::BirthDate)},
      {33, Kept()},
      {34, Kept()},
      {35, Kept()},
      {36, Text(&Caller::Alias)},
      {37, Kept()},
      {38, YesNo(&Caller::ErrorCorrected)},
      {39, Kept()},
      {40, Kept()},
      {41, KeptNumber()},
      {42, KeptNumber()},
      {43, Text(&Caller::LastDirScanDate)},
      {44,
       {[](Caller& s, const std::string& l) {
          s.LogonTime = l;
          s.LogonMinute = MinuteFromHhMm(l);
        },
        [](const Caller& s, const std::string&) { return s.LogonTime; }}},
      {45, Kept()},
      {46, KeptNumber()},
      {47, KeptNumber()},
      {48, KeptNumber()},
      {49, KeptNumber()},
      {50, Text(&Caller::UserComment)},
      {51, KeptNumber()},
      {52, Number(&Caller::MessagesLeft)},
  };
  return table;
}
}  // namespace

void ParseDoorSys(std::string_view bytes, const CodecSettings& settings, Caller& s,
                  DropFileMemory& kept) {
  s.DropFileKind = DropFileKind::DoorSys;
  const std::vector<std::string> lines = TextTable(bytes, kLines, true, kept);
  try {
    ReadLineTable(Table(), s, lines);
  } catch (RuntimeFailure& f) {
    f.checkpoint = kLocation;
    throw;
  }
  if (lines[44].empty()) SetLogonTo(settings.now, s);
  KeepRateOfANamedLine(settings, lines[2], s);
}

std::string FormatDoorSys(const Caller& s, const DropFileMemory& kept, const CodecSettings&) {
  const std::vector<std::string>& lines = kept.lines;
  int count = 32;
  if (!lines[33].empty()) count = lines[34].empty() ? 33 : kLines;
  // A file that had lines after 52 gets all 52 back and then those lines, whatever lines 33
  // and 34 hold: the short forms would lose what the BBS wrote.
  if (!kept.extra.empty()) count = kLines;
  // Every line the BBS wrote comes back, even past empty lines 33 and 34.
  count = WrittenLineCount(count, kLines, kept);
  std::vector<std::string> out = WriteLineTable(Table(), s, lines, count);
  return count == kLines ? TextWithExtra(out, kept) : JoinLines(out, kept.lf_line_ends);
}

}  // namespace lintel
