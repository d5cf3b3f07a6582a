// The checks curalex-db build makes of the database source, beyond its field layout: text a
// caller's screen can show as written, and records that diagnose can find.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "curalex/illness_record.h"

namespace curalex {

// One value of a source line as the record stores it: UTF-8 letters become their code page
// 437 bytes, lower-case a to z become capitals (lowered says so); control bytes, colour-code
// characters, invalid UTF-8 and characters code page 437 lacks are faults.
struct CheckedText {
  std::string text;
  bool lowered = false;
  std::vector<std::string> faults;
};
CheckedText CheckSourceText(std::string_view value);

// "line N: ..." for each record whose name is empty or given before, and each record
// without a symptom line; name_lines holds the line number of each record's NAME line.
std::vector<std::string> CheckRecords(const std::vector<IllnessRecord>& records,
                                      const std::vector<size_t>& name_lines);

}  // namespace curalex
