// What every text drop-file reader and writer does around its table.
#pragma once

#include <string>
#include <vector>

#include "lintel/door.h"

namespace lintel {

// The existence check, then lines 1 to count of the file (blank beyond its end); the lines
// after count are kept in the door's memory for the write-back.
std::vector<std::string> LoadDropFileLines(Door& door, int16_t location, int count, bool trim);
// Writes the lines and then the lines kept from beyond the table, atomically, at DropFilePath.
void SaveDropFileLines(Door& door, std::vector<std::string> lines);
// LogonTime = the current time as hh:mm, LogonMinute from it.
void SetLogonToNow(Door& door);
// Today as mm-dd-yy.
std::string TodayMmDdYy(Door& door);

}  // namespace lintel
