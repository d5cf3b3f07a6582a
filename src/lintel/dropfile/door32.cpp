// DOOR32.SYS (kind 11): the eleven lines today's BBS packages write for their native doors.
// Read only: the BBS keeps its own record of the call, so nothing is written back.
//
// Type 0 is what Linux BBSes write for a door on standard input and output (a pty they made),
// so it is a remote call on standard I/O like /FD, as is a handle of -1; only the command
// line's LOCAL makes a local call.
//
//   1 connection type: 0 stdio, 1 serial, 2 telnet   7 handle (alias)
//   2 the connection's descriptor                    8 security level
//   3 connection rate                                9 minutes left
//   4 BBS software and version                      10 emulation: 0 ASCII, 1 ANSI, 2 AVATAR,
//   5 user's record number                             3 RIP, 4 full graphics (1 up: ANSI)
//   6 real name                                     11 node number
#include "lintel/dropfile/common.h"
#include "lintel/dropfile/formats.h"
#include "lintel/dropfile/line_table.h"
#include "lintel/text.h"

namespace lintel {

namespace {
constexpr int kLines = 11;

const LineTable& Table() {
  static const LineTable table = {
      {1, {[](Caller& s, const std::string& l) { s.ConnectionType = LineNumber16(l); }, nullptr}},
      {2,
       {[](Caller& s, const std::string& l) {
          s.CommHandleText = Trim(l);
          s.CommHandle = Trim(l).empty() ? -1 : LineNumber32(l);
        },
        nullptr}},
      {3, {[](Caller& s, const std::string& l) { s.BaudRate = s.DteRate = Trim(l); }, nullptr}},
      {4, Text(&Caller::BbsSoftware)},
      {5, Number(&Caller::UserRecordNumber)},
      {6,
       {[](Caller& s, const std::string& l) {
          s.UserName = Trim(l);
          const size_t blank = s.UserName.find(' ');
          if (blank != std::string::npos) {
            s.FirstName = s.UserName.substr(0, blank);
            s.LastName = Trim(s.UserName.substr(blank + 1));
          }
        },
        nullptr}},
      {7, Text(&Caller::Alias)},
      {8, Number(&Caller::SecurityLevel)},
      {9, Number(&Caller::TimeLeftAtEntry)},
      {10,
       {[](Caller& s, const std::string& l) {
          s.GraphicsField = Trim(l);
          s.AnsiEnabled = s.ColourEnabled = LineNumber16(l) >= 1;
        },
        nullptr}},
      {11, Number(&Caller::NodeNumber)},
  };
  return table;
}
}  // namespace

void ParseDoor32(std::string_view bytes, const CodecSettings& settings, Caller& s,
                 DropFileMemory& kept) {
  s.DropFileKind = DropFileKind::Door32;
  ReadLineTable(Table(), s, TextTable(bytes, kLines, false, kept));
  if (s.ConnectionType <= 0) s.CommHandle = -1;  // standard input and output
  // The connection is the BBS's, handed over: it is never closed or opened again.
  s.FossilMode = true;
  s.ComPort = 1;
  s.ComPortName = std::to_string(s.CommHandle);
  s.LocalDisplay = kTrue;
  SetLogonTo(settings.now, s);  // the file has no logon time: the call starts now
}

}  // namespace lintel
