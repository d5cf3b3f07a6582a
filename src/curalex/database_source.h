// The readable source of the medical database, and its conversion to and from curalex.dat.
//
// A record starts with its NAME line; each further line is one line of a field:
//
//   NAME: COMMON COLD
//   DEFINITION: A VIRAL INFECTION OF THE NOSE AND THROAT.      (up to 12 lines)
//   BODY PARTS: NOSE, THROAT                                   (up to 2)
//   RISK GROUP: ALL AGES; CHILDREN MOST OFTEN                  (1)
//   SYMPTOM: SNEEZING                                          (up to 10)
//   CAUSE: RHINOVIRUSES AND OTHER VIRUSES                      (1)
//   PREVENTION: WASH HANDS OFTEN                               (up to 8)
//
// Lines of a field follow each other in order; an empty value stands for a blank line that
// later lines of the field follow. Blank lines between records and lines starting with "#"
// are ignored. Names hold at most 50 characters, every other line 80.
#pragma once

#include <string>
#include <vector>

#include "curalex/illness_record.h"
#include "platform/file_system.h"

namespace curalex {

struct ParsedSource {
  std::vector<IllnessRecord> records;
  std::vector<std::string> problems;  // "line N: ..." for each fault found
};

ParsedSource ParseSource(const std::string& text);
std::string FormatSource(const std::vector<IllnessRecord>& records);

// Each returns the problems found; on any problem nothing is written. The output is written
// to a temporary file and renamed into place. A source without records is refused, and so is
// a record file holding records the source does not, unless replace_edited (see
// ReplaceRecordFile).
std::vector<std::string> BuildDatabase(platform::FileSystem& files, const std::string& source_path,
                                       const std::string& dat_path, bool replace_edited = false);
std::vector<std::string> DumpDatabase(platform::FileSystem& files, const std::string& dat_path,
                                      const std::string& source_path);

}  // namespace curalex
