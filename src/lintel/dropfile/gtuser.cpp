// GTUSER.BBS (kind 9): one line of blank-separated fields; read only. The port and node come
// from lines 5 and 6 of the door configuration file.
//
//   security letter, first name, last name, -, rate, ANSI, last call, minutes A, minutes B,
//   ... logon time hh:mm (the last five characters)
#include <algorithm>

#include "lintel/dropfile/common.h"
#include "lintel/dropfile/formats.h"
#include "lintel/dropfile/line_table.h"
#include "lintel/dropfile/text_file.h"
#include "lintel/failure.h"
#include "lintel/text.h"

namespace lintel {

namespace {
int32_t SecurityFromLetter(unsigned char c) {
  if (c >= '0' && c <= '9') return 110 - c;
  if (c >= 'A' && c <= 'Z') return 117 - c;
  if (c >= 'a' && c <= 'z') return 123 - c;
  return 63;
}
}  // namespace

void ParseGtuser(std::string_view bytes, const CodecSettings& settings, Caller& s,
                 DropFileMemory&) {
  const std::vector<std::string>& config = settings.config;
  if (config.size() >= 5) {
    s.ComPortName = Trim(config[4]);
    s.ComPort = LineNumber16(s.ComPortName);
  }
  if (config.size() >= 6) s.NodeNumber = LineNumber16(Trim(config[5]));
  if (s.ComPort < 1) s.ComPort = 1;
  if (s.NodeNumber < 1) s.NodeNumber = 1;

  s.DropFileKind = DropFileKind::Gtuser;
  const std::vector<std::string> lines = SplitTextLines(std::string(bytes));
  if (lines.empty()) throw RuntimeFailure{failure::kInputPastEnd, 45};
  const std::string line = Trim(lines[0]);

  // The blanks that bound fields 2 to 9; the end of field 7 is looked for from the second
  // character after the blank that opens it.
  std::vector<size_t> blanks;
  size_t from = 0;
  for (int k = 1; k <= 9; ++k) {
    size_t at = line.find(' ', from);
    if (at == std::string::npos || line.empty())
      throw RuntimeFailure{failure::kIllegalFunctionCall, 45};
    blanks.push_back(at);
    from = at + (k == 6 ? 2 : 1);
  }
  auto field = [&](int k) {
    return Trim(line.substr(blanks[k - 2] + 1, blanks[k - 1] - blanks[k - 2] - 1));
  };

  s.SecurityLevel = SecurityFromLetter(static_cast<unsigned char>(line[0]));
  s.FirstName = field(2);
  s.LastName = field(3) == ";" ? " " : field(3);
  s.UserName = s.FirstName + " " + s.LastName;
  const std::string rate = field(5);
  const size_t comma = rate.find(',');
  if (comma != std::string::npos) {
    s.DteRate = TrimLeft(rate.substr(0, comma));
    s.BaudRate = TrimRight(rate.substr(comma + 1));
  } else {
    s.BaudRate = rate;
  }
  if (rate.find("LOCAL") != std::string::npos) {
    s.BaudRate = "LOCAL";
    s.LocalMode = true;
  }
  if (field(6) == "ANSI") s.ColourEnabled = true;
  s.LastCallDate = field(7);
  const int a = LineNumber16(field(8)), b = LineNumber16(field(9));
  s.LogonTime = line.substr(line.size() >= 5 ? line.size() - 5 : 0);
  s.LogonMinute = MinuteFromHhMm(s.LogonTime);
  int32_t since = MinuteOfDay(settings.now) - s.LogonMinute;
  if (since < 0) since += 1440;  // the call passed midnight, or the logon lies ahead
  s.TimeLeftAtEntry = ClampToInt16(std::min(a, b) - since);
  s.LocalDisplay = kTrue;
}

}  // namespace lintel
