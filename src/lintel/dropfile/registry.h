// The one table of drop-file formats that start-up (reader by file name) and exit (writer by
// kind) both use.
#pragma once

#include <cstdint>
#include <string>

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

// The first format whose name matches the end of the (upper-cased) drop-file path.
const DropFileFormat* FindFormatByPath(const std::string& upper_path);
const DropFileFormat* FindFormatByKind(DropFileKind kind);

}  // namespace lintel
