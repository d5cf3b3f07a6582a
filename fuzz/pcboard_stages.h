// The PCBoard files through the door's stages: PCBOARD.SYS, PCBOARD.DAT, the caller's record
// of the user file and (for a USERS.SYS call) USERS.SYS, each parsed into one caller's record,
// then written back; what is written back reads back to the same bytes.
#pragma once

#include <string>
#include <vector>

#include "fuzz_input.h"
#include "lintel/dropfile/pcboard.h"
#include "lintel/failure.h"

namespace fuzz {

// files: PCBOARD.SYS, PCBOARD.DAT, the user record, USERS.SYS. Returns the files written
// back (the user record, PCBOARD.SYS, USERS.SYS), or nothing when the door would end first.
inline std::vector<std::string> PcboardWriteBack(const std::vector<std::string>& files,
                                                 bool users_sys) {
  const lintel::PcboardKind kind =
      users_sys ? lintel::PcboardKind::UsersSys : lintel::PcboardKind::PcboardSys;
  lintel::Caller s;
  lintel::DropFileMemory kept;
  // A USERS.SYS call has PCBOARD.SYS checked for its whole record first.
  if (users_sys && files[0].size() < lintel::kPcboardSysSize) return {};
  lintel::ParsePcboardSys(files[0], kind, s, kept);
  if (s.BaudRate.empty()) return {};  // no caller: the door ends at once
  lintel::ParsePcboardDat(files[1], s);
  (void)lintel::UserRecordOffset(s.UserRecordNumber);
  // The door reads at most one record from the user file.
  lintel::ParseUserRecord(files[2].substr(0, lintel::kUserRecordSize), kind, s, kept);
  if (users_sys) lintel::ParseUsersSys(files[3], s, kept);
  const lintel::CodecSettings settings{"USERS.SYS", {2026, 12, 21, 11, 24, 35}, {}, false};
  return {lintel::FormatUserRecord(s, kept), lintel::FormatPcboardSys(s, kept, !users_sys),
          users_sys ? lintel::FormatUsersSys(s, kept, settings) : ""};
}

inline void PcboardRoundTrip(std::string_view bytes, bool users_sys) {
  std::vector<std::string> files = Split(bytes, 4);
  std::vector<std::string> first;
  try {
    first = PcboardWriteBack(files, users_sys);
  } catch (const lintel::RuntimeFailure&) {
    return;
  }
  if (first.empty()) return;
  std::vector<std::string> second;
  try {
    second = PcboardWriteBack({first[1], files[1], first[0], first[2]}, users_sys);
  } catch (const lintel::RuntimeFailure&) {
    Expect(false, "the door cannot read back what it wrote", first[1]);
  }
  Expect(!second.empty(), "the written-back PCBOARD.SYS names no caller", first[1]);
  for (size_t k = 0; k < first.size(); ++k)
    Expect(first[k] == second[k], "the second write-back differs from the first", first[k],
           second[k]);
}

}  // namespace fuzz
