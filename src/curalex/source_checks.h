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
// Record text as the source writes it: code page 437 bytes from 0x80 up as UTF-8, 0xFF as the
// no-break space it is (the screen shows it as a blank), so that the build takes it back.
std::string SourceTextFromRecord(std::string_view cp437);

// "line N: ..." for each record whose name is empty or given before, and each record
// without a symptom line; name_lines holds the line number of each record's NAME line.
std::vector<std::string> CheckRecords(const std::vector<IllnessRecord>& records,
                                      const std::vector<size_t>& name_lines);

}  // namespace curalex
