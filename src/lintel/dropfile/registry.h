// The one table of drop-file formats that start-up (reader by file name) and exit (writer by
// kind) both use.
#pragma once

#include <cstdint>
#include <string>

namespace lintel {

class Door;

struct DropFileFormat {
  int16_t kind;
  const char* name;
  bool (*matches)(const std::string& upper_path);
  void (*read)(Door& door);
  void (*write)(Door& door);  // nullptr: nothing is written back
};

// The first format whose name matches the end of the (upper-cased) drop-file path.
const DropFileFormat* FindFormatByPath(const std::string& upper_path);
const DropFileFormat* FindFormatByKind(int16_t kind);

// Readers and writers, one family to a file.
void ReadPcboardSys(Door& door);
void WritePcboardSys(Door& door);
void ReadUsersSys(Door& door);
void WriteUsersSys(Door& door);
void ReadDoorSys(Door& door);
void WriteDoorSys(Door& door);
void ReadCallinfo(Door& door);
void WriteCallinfo(Door& door);
void ReadDorinfo(Door& door);
void WriteDorinfo(Door& door);
void ReadSfdoors(Door& door);
void WriteSfdoors(Door& door);
void StartUserinfo(Door& door);  // DOOR.SYS beside it first, then USERINFO.DAT
void WriteUserinfo(Door& door);
void StartGtuser(Door& door);  // configuration lines 5 and 6 first, then GTUSER.BBS
void ReadTribbs(Door& door);
void WriteTribbs(Door& door);

}  // namespace lintel
