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

// Every one of the 52 lines filled, each with a value of its own kind.
inline std::vector<std::string> EveryDoorSysLine() {
  return {"COM2:",
          "14400",
          "8",
          "3",
          "19200",
          "Y",
          "N",
          "Y",
          "N",
          "JOHN DOE",
          "SPRINGFIELD, IL",
          "555-123-4567",
          "555-765-4321",
          "SECRET",
          "30",
          "12",
          "12/24/93",
          "3600",
          "60",
          "GR",
          "23",
          "N",
          "ABCDEFG",
          "  7",
          "01/01/99",
          "42",
          "Z",
          "5",
          "9",
          "100000",
          "2048",
          "01/01/70",
          "C:\\BBS\\FILES",
          "SYSOP",
          "J",
          "JD",
          "00:05",
          "Y",
          "N",
          "Y",
          "7",
          "0",
          "12/20/93",
          "11:00",
          "",
          "1",
          "2",
          "3",
          "4",
          "A COMMENT",
          "0",
          "17"};
}

}  // namespace fakes
