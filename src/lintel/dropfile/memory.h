// What the drop-file readers keep for the write-back: the lines and records as read.
#pragma once

#include <string>
#include <vector>

namespace lintel {

struct DropFileMemory {
  std::vector<std::string> lines;  // the table's lines as read (1-based: lines[0] unused)
  std::vector<std::string> extra;  // lines after the table's last, written back as read
  size_t file_lines = 0;           // how many lines the file had
  bool lf_line_ends = false;       // every line ended in LF alone: written back the same way
  std::string pcboard_sys;         // the PCBOARD.SYS record and whatever follows it
  std::string user_record;         // the caller's 400-byte record in the BBS user file
  std::string users_sys;           // the USERS.SYS record and whatever follows it
  std::string pcboard_sys_path;
  std::vector<std::string> config;  // the door configuration file
};

}  // namespace lintel
