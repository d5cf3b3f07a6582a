// The PCBoard codecs that PCBOARD.SYS and USERS.SYS calls share: the PCBOARD.SYS record,
// PCBOARD.DAT and the caller's record in the BBS user file, and USERS.SYS itself. Each file
// is parsed and formatted on its own; the door reads and writes them in their order.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "lintel/dropfile/codec.h"
#include "lintel/dropfile/field_table.h"

namespace lintel {

// Which fields a reader takes: kind 1 takes them all, kind 2 leaves the ones USERS.SYS gives.
enum class PcboardKind { PcboardSys = 1, UsersSys = 2 };

constexpr size_t kPcboardSysSize = 128;
constexpr size_t kUserRecordSize = 400;

// The records' layouts, which the parse and the format below both walk.
const FieldTable& PcboardSysFields();
const FieldTable& UserRecordFields();
const FieldTable& UsersSysFields();

// The PCBOARD.SYS record (and whatever follows it, kept for the write-back). An empty
// connect rate leaves BaudRate empty: the door then ends without a call.
void ParsePcboardSys(std::string_view bytes, PcboardKind kind, Caller& s, DropFileMemory& kept);
std::string FormatPcboardSys(const Caller& s, const DropFileMemory& kept, bool with_language);
// Where PCBOARD.DAT is: the PCBDAT variable when set, else beside the drop file.
std::string PcboardDatPath(const std::string& drop_path, PcboardKind kind,
                           const std::optional<std::string>& pcbdat);
// PCBOARD.DAT: the user file's path (line 29) and the sysop flag of line 78.
void ParsePcboardDat(std::string_view bytes, Caller& s);
// The caller's 400-byte record of the BBS user file, at this offset.
int64_t UserRecordOffset(int16_t record_number);
void ParseUserRecord(std::string_view record, PcboardKind kind, Caller& s, DropFileMemory& kept);
std::string FormatUserRecord(const Caller& s, const DropFileMemory& kept);
// USERS.SYS, 258 or 285 bytes by its version.
void ParseUsersSys(std::string_view bytes, Caller& s, DropFileMemory& kept);
std::string FormatUsersSys(const Caller& s, const DropFileMemory& kept,
                           const CodecSettings& settings);

// The day count of the PCBoard date fields, as the 16-bit word the field holds.
uint16_t PcbDateNumber(int year, int month, int day);
// 931224 becomes 12-24-93 and back.
std::string YymmddToMmDdYy(const std::string& yymmdd);
std::string MmDdYyToYymmdd(const std::string& mmddyy);

}  // namespace lintel
