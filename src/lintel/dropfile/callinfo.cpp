// CALLINFO.BBS (kind 4): 36 lines, the connect rate coded as one digit.
#include <array>

#include "lintel/dropfile/common.h"
#include "lintel/dropfile/formats.h"
#include "lintel/dropfile/line_table.h"
#include "lintel/text.h"

namespace lintel {

namespace {
// Maps the lines of a CALLINFO.BBS to the caller's record and back through one table of numbered
// rows. ParseCallinfo sets its defaults, cuts the bytes into lines and reads them through the
// table; FormatCallinfo writes through the same table and puts the extra lines back behind it. A
// row changed for reading therefore has to stay in step with what it writes.
constexpr int kLines = 36;
// The position is the digit in the file, so the order must not change: "3" stands for 9600 and "5"
// for LOCAL.
constexpr std::array<const char*, 6> kRates = {"2400", "300", "1200", "9600", "19200", "LOCAL"};

// A line read only when it is not empty, and written as held.
LineCodec WhenPresent(std::function<void(Caller&, const std::string&)> read) {
  // The test of read lets a row pass nullptr: calling an empty std::function would throw.
  return {[read](Caller& s, const std::string& l) {
            if (!l.empty() && read) read(s, l);
          },
          [](const Caller&, const std::string& l) { return l; }};
}

// Built once, on the first call, and then shared by reading and writing.
const LineTable& Table() {
  static const LineTable table = {
      {1, Text(&Caller::UserName)},
      {2,
       {[](Caller& s, const std::string& l) {
          s.BaudRate = l;
          // Only a single digit from 0 to 5 is decoded; a line such as "38400" stays as the rate
          // itself.
          if (l.size() == 1 && l[0] >= '0' && l[0] <= '5')
            s.BaudRate = kRates[static_cast<size_t>(l[0] - '0')];
          if (s.BaudRate == "LOCAL") s.LocalMode = true;
        },
        [](const Caller& s, const std::string&) {
          // The reverse of the reading: 9600 goes out as "3", while a rate outside the table, such
          // as 38400, goes out as its own text.
          for (size_t i = 0; i < kRates.size(); ++i)
            if (s.BaudRate == kRates[i]) return std::to_string(i);
          return s.BaudRate;
        }}},
      {3, Text(&Caller::City)},
      {4, Number(&Caller::SecurityLevel)},
      {5, NumberOut(&Caller::TimeLeftAtEntry, &Caller::TimeLeft)},
      {6,
       {[](Caller& s, const std::string& l) {
          // The text is held apart from the flag so that the write-back repeats it; only an exact
          // "COLOR" turns colour on.
          s.GraphicsField = l;
          s.ColourEnabled = l == "COLOR";
        },
        [](const Caller& s, const std::string&) { return s.GraphicsField; }}},
      {7, Text(&Caller::Password)},
      {8, Number(&Caller::UserRecordNumber)},
      {9, Number(&Caller::MinutesUsed)},
      {10, Kept()},
      {11, ReadThenKept([](Caller& s, const std::string& l) {
         s.LogonTime = Trim(l.substr(0, 5));
         s.LogonMinute = MinuteFromHhMm(s.LogonTime);
       })},
      {12, Kept()},
      {13, KeptNumber()},
      {14, KeptNumber()},
      {15, KeptNumber()},
      {16, KeptNumber()},
      {17, Text(&Caller::HomePhone)},
      {18, ReadThenKept([](Caller& s, const std::string& l) {
         std::string d = l.substr(0, 8);
         // "03/15/94" becomes "03-15-94", the separator that MmDdYy uses too.
         for (char& c : d)
           if (c == '/') c = '-';
         s.LastCallDate = d;
       })},
      {19, Text(&Caller::ExpertMode)},
      {20, Text(&Caller::Protocol)},
      {21, Text(&Caller::LastDirScanDate)},
      {22, Number(&Caller::TimesOn)},
      {23, Number(&Caller::PageLength)},
      {24, Kept()},
      {25, Number(&Caller::Uploads)},
      {26, Number(&Caller::Downloads)},
      {27, Kept()},
      {28, ReadThenKept([](Caller& s, const std::string& l) {
         if (Upper(l) == "LOCAL") {
           s.BaudRate = "LOCAL";
           s.LocalMode = true;
         }
       })},
      {29,
       {[](Caller& s, const std::string& l) {
          s.ComPortName = l;
          // The name is kept for the write-back, whatever number is drawn from it; numbers outside
          // 1 to 15 go to ApplyPortCheck.
          s.ComPort = PortFromLine(l);
          if (s.ComPort < 1 || s.ComPort > 15) ApplyPortCheck(s);
        },
        [](const Caller& s, const std::string&) { return s.ComPortName; }}},
      {30, Text(&Caller::BirthDate)},
      {31,
       {[](Caller& s, const std::string& l) {
          if (!l.empty()) s.DteRate = l;
        },
        [](const Caller& s, const std::string&) { return s.DteRate; }}},
      {32, WhenPresent(nullptr)},
      {33, WhenPresent([](Caller& s, const std::string& l) {
         if (l.find("MNP") != std::string::npos) s.ErrorCorrected = kTrue;
       })},
      {34, WhenPresent(nullptr)},
      {35,
       {[](Caller& s, const std::string& l) {
          if (l.empty()) return;
          s.NodeNumber = LineNumber16(l);
          // Zero or a negative number becomes node 1, the same node that an empty line leaves in
          // place.
          if (s.NodeNumber <= 0) s.NodeNumber = 1;
        },
        [](const Caller& s, const std::string& as_read) {
          return std::to_string(NumberToWrite(s.NodeNumber, as_read));
        }}},
      {36, WhenPresent(nullptr)},
  };
  return table;
}
}  // namespace

void ParseCallinfo(std::string_view bytes, const CodecSettings&, Caller& s, DropFileMemory& kept) {
  s.DropFileKind = DropFileKind::Callinfo;
  s.NodeNumber = 1;
  // The lines are trimmed, so padding does not defeat exact tests such as the one for "COLOR".
  ReadLineTable(Table(), s, TextTable(bytes, kLines, true, kept));
  s.LocalDisplay = kTrue;
}

std::string FormatCallinfo(const Caller& s, const DropFileMemory& kept, const CodecSettings&) {
  return TextWithExtra(WriteLineTable(Table(), s, kept.lines, kLines), kept);
}

}  // namespace lintel
