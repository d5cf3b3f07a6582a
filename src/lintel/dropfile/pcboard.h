// The PCBoard files that PCBOARD.SYS and USERS.SYS calls share: the PCBOARD.SYS record,
// PCBOARD.DAT and the caller's record in the BBS user file.
#pragma once

#include <cstdint>
#include <string>

namespace lintel {

class Door;

// Which fields a reader takes: kind 1 takes them all, kind 2 leaves the ones USERS.SYS gives.
enum class PcboardKind { PcboardSys = 1, UsersSys = 2 };

// Reads the 128-byte PCBOARD.SYS record at path into the call state. Ends the program when
// the connect rate is empty.
void ReadPcboardRecord(Door& door, const std::string& record, PcboardKind kind);
void ReadPcboardDat(Door& door, PcboardKind kind);
void ReadUserRecord(Door& door, PcboardKind kind);
void UpdateUserRecord(Door& door);
void WritePcboardRecord(Door& door, const std::string& path, bool with_language);
// The day count of the PCBoard date fields, as the 16-bit word the field holds.
uint16_t PcbDateNumber(int year, int month, int day);
// 931224 becomes 12-24-93 and back.
std::string YymmddToMmDdYy(const std::string& yymmdd);
std::string MmDdYyToYymmdd(const std::string& mmddyy);

}  // namespace lintel
