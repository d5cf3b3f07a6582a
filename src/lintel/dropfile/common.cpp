// Loading and saving text drop files around their tables.
#include "lintel/dropfile/common.h"

#include "lintel/dropfile/line_table.h"
#include "lintel/dropfile/text_file.h"
#include "lintel/text.h"

namespace lintel {

std::vector<std::string> LoadDropFileLines(Door& door, int16_t location, int count, bool trim) {
  CallState& s = door.state();
  door.RequireDropFile(s.DropFilePath, location);
  door.drop().extra.clear();
  std::vector<std::string> file = ReadTextLines(door.platform().files, door.ResolvePath(s.DropFilePath));
  return TableLines(file, count, trim, &door.drop().extra);
}

void SaveDropFileLines(Door& door, std::vector<std::string> lines) {
  for (const std::string& line : door.drop().extra) lines.push_back(line);
  door.platform().files.Replace(door.ResolvePath(door.state().DropFilePath), JoinCrLf(lines));
}

void SetLogonToNow(Door& door) {
  CallState& s = door.state();
  s.LogonTime = door.HourMinute();
  s.LogonMinute = door.MinuteOfDay();
}

std::string TodayMmDdYy(Door& door) {
  std::string d = door.DateText();  // mm-dd-yyyy
  return d.substr(0, 6) + d.substr(8, 2);
}

}  // namespace lintel
