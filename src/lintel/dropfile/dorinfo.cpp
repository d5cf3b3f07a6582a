// DORINFOx.DEF (kind 6): 13 lines; the x in the name is the node number.
#include "lintel/dropfile/common.h"
#include "lintel/dropfile/formats.h"
#include "lintel/dropfile/line_table.h"
#include "lintel/text.h"

namespace lintel {

namespace {
constexpr int kLines = 13;

// Line 5's rate: of "rate BAUD,parity...", or a bare rate ("57600") as some BBSes write it;
// empty for anything else.
std::string RateOfLine5(const std::string& l) {
  const size_t blank = l.find(' ');
  if (blank != std::string::npos) return l.substr(0, blank);
  if (!l.empty() && l.find_first_not_of("0123456789") == std::string::npos) return l;
  return {};
}

const LineTable& Table() {
  static const LineTable table = {
      {1, Kept()},
      {2, Kept()},
      {3, Kept()},
      {4,
       {[](Caller& s, const std::string& l) {
          s.ComPortName = l;
          s.ComPort = PortFromLine(l);
        },
        [](const Caller& s, const std::string&) {
          return s.LocalMode ? std::string("COM0") : s.ComPortName;
        }}},
      // The port check runs once line 5 has given the rate, so a bad port makes it LOCAL.
      {5, ReadThenKept([](Caller& s, const std::string& l) {
         if (const std::string rate = RateOfLine5(l); !rate.empty()) s.BaudRate = rate;
         ApplyPortCheck(s);
       })},
      {6, Kept()},
      {7, Text(&Caller::FirstName)},
      {8,
       {[](Caller& s, const std::string& l) {
          s.LastName = l;
          s.UserName = s.FirstName + " " + s.LastName;
        },
        [](const Caller& s, const std::string&) { return s.LastName; }}},
      {9, Text(&Caller::City)},
      {10,
       {[](Caller& s, const std::string& l) {
          s.GraphicsField = l;
          s.ColourEnabled = TrimLeft(l) != "0";
        },
        [](const Caller& s, const std::string&) { return s.GraphicsField; }}},
      {11,
       {[](Caller& s, const std::string& l) { s.SecurityLevel = LineNumber32(l); },
        [](const Caller& s, const std::string& as_read) {
          return NumericText(NumberToWrite(s.SecurityLevel, as_read));
        }}},
      {12,
       {[](Caller& s, const std::string& l) { s.TimeLeftAtEntry = LineNumber16(l); },
        [](const Caller& s, const std::string&) { return NumericText(s.TimeLeft); }}},
      {13, Kept()},
  };
  return table;
}

// The node the file's name gives: the number between DORINFO and .DEF (DORINFO10.DEF is node
// 10), else the digit after DORINFO in the last 12 characters, else node 1.
int16_t NodeFromName(const std::string& p) {
  const std::string part = DorinfoNodePart(p);
  if (!part.empty() && part.size() <= 4 &&
      part.find_first_not_of("0123456789") == std::string::npos && LeadingDigits(part) > 0)
    return static_cast<int16_t>(LeadingDigits(part));
  const std::string last12 = p.substr(p.size() > 12 ? p.size() - 12 : 0);
  const char node = last12.size() >= 8 ? last12[7] : '0';
  return static_cast<int16_t>(node >= '1' && node <= '9' ? node - '0' : 1);
}
}  // namespace

std::string DorinfoNodePart(std::string_view path) {
  const size_t slash = path.find_last_of('/');
  const std::string name =
      Upper(std::string(path.substr(slash == std::string_view::npos ? 0 : slash + 1)));
  constexpr std::string_view kStart = "DORINFO", kEnd = ".DEF";
  if (name.size() <= kStart.size() + kEnd.size() || name.rfind(kStart, 0) != 0 ||
      name.compare(name.size() - kEnd.size(), kEnd.size(), kEnd) != 0)
    return {};
  return name.substr(kStart.size(), name.size() - kStart.size() - kEnd.size());
}

void ParseDorinfo(std::string_view bytes, const CodecSettings& settings, Caller& s,
                  DropFileMemory& kept) {
  s.DropFileKind = DropFileKind::Dorinfo;
  ReadLineTable(Table(), s, TextTable(bytes, kLines, true, kept));
  s.NodeNumber = NodeFromName(settings.path);
  KeepRateOfANamedLine(settings, RateOfLine5(kept.lines[5]), s);
  s.LocalDisplay = kTrue;
  s.DteRate = s.BaudRate;
  SetLogonTo(settings.now, s);
  s.TimesOn = 1;
  s.LastCallDate = "01-01-80";
}

std::string FormatDorinfo(const Caller& s, const DropFileMemory& kept, const CodecSettings&) {
  // Line 13 is written only when it holds something (or lines follow it).
  const int count =
      WrittenLineCount(kept.lines[13].empty() && kept.extra.empty() ? 12 : kLines, kLines, kept);
  return TextWithExtra(WriteLineTable(Table(), s, kept.lines, count), kept);
}

}  // namespace lintel
