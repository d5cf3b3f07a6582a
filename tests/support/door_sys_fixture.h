// The tests' one DOOR.SYS builder: 52 lines, blank but for the lines a test names.
#pragma once

#include <string>
#include <vector>

namespace fakes {

// A DOOR.SYS line by its number in the file's table (1 is the port, 10 the caller's name).
struct DoorSysLine {
  int number;
  std::string text;
};

// The usual caller: COM1 at 2400, ANSI graphics, JOHN DOE with 45 minutes left.
inline std::vector<DoorSysLine> UsualCaller() {
  return {{1, "COM1:"}, {2, "2400"}, {6, "Y"}, {10, "JOHN DOE"}, {19, "45"}, {20, "GR"}};
}

// The 52 lines: those of `base` first, then `lines` over them.
inline std::vector<std::string> DoorSysLines(const std::vector<DoorSysLine>& lines,
                                             const std::vector<DoorSysLine>& base = {}) {
  std::vector<std::string> out(52, "");
  for (const DoorSysLine& l : base) out.at(static_cast<size_t>(l.number - 1)) = l.text;
  for (const DoorSysLine& l : lines) out.at(static_cast<size_t>(l.number - 1)) = l.text;
  return out;
}

}  // namespace fakes
