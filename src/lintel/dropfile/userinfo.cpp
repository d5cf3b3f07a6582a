// USERINFO.DAT (kind 8): 19 lines that complete the DOOR.SYS beside it.
#include "lintel/dropfile/common.h"
#include "lintel/dropfile/line_table.h"
#include "lintel/dropfile/registry.h"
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
      {11, KeptNumber16()},
      {12, Kept()},
      {13, KeptNumber16()},
      {14, Kept()},
      {15, Text(&CallState::Alias)},
      // Nothing in the call corresponds to this line: the BBS gets back what it wrote.
      {16, Kept()},
      {17, KeptNumber32()},
      {18, KeptNumber32()},
      {19, {[](CallState& s, const std::string& l) { s.LastDirScanDate = l; },
            [](const CallState& s, const std::string&) { return Trim(s.LastDirScanDate); }}},
  };
  return table;
}
}  // namespace

void StartUserinfo(Door& door) {
  CallState& s = door.state();
  const std::string path = s.DropFilePath;
  s.DropFilePath = path.substr(0, path.size() - 12) + "DOOR.SYS";
  ReadDoorSys(door);
  s.DropFilePath = path;
  door.drop().lines = LoadDropFileLines(door, 75, kLines, true);
  ReadLineTable(Table(), s, door.drop().lines);
  s.DropFileKind = 8;
}

void WriteUserinfo(Door& door) {
  SaveDropFileLines(door, WriteLineTable(Table(), door.state(), door.drop().lines, kLines));
}

}  // namespace lintel
