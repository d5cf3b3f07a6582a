// The one table of drop-file formats that start-up (reader by file name) and exit (writer by
// kind) both use.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "lintel/dropfile/codec.h"

namespace lintel {

// How many files a format reads, and in which order.
enum class Staging {
  OneFile,   // the drop file alone
  Userinfo,  // the DOOR.SYS beside it, then USERINFO.DAT
  Pcboard,   // PCBOARD.SYS, PCBOARD.DAT, the caller's user-file record
  UsersSys,  // the PCBOARD.SYS beside it, PCBOARD.DAT, the user-file record, USERS.SYS
};

struct DropFileFormat {
  DropFileKind kind;
  const char* name;
  bool (*matches)(const std::string& upper_path);
  int16_t location;  // the existence check's location code
  Staging staging;
  ParseFn parse;    // the drop file's own codec (OneFile and Userinfo)
  FormatFn format;  // nullptr: nothing is written back
};

// Every row of the table: adding a format is one row there.
std::span<const DropFileFormat> DropFileFormats();
// The names of the formats start-up reads, in the table's order: "USERS.SYS, PCBOARD.SYS, ...
// or DOOR32.SYS". `middle` follows the comma after the first half of the names: a blank keeps
// them on one line, a line end puts them on two.
std::string DropFileNameList(std::string_view middle = " ");

// The first format whose name matches the end of the (upper-cased) drop-file path.
const DropFileFormat* FindFormatByPath(const std::string& upper_path);
const DropFileFormat* FindFormatByKind(DropFileKind kind);

}  // namespace lintel
