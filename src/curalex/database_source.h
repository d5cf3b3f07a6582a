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
//   SOURCE: NHS.UK: COMMON COLD                                (optional, 1)
//   REVIEWED: 2026-01-10                                       (optional, 1)
//
// Lines of a field follow each other in order; an empty value stands for a blank line that
// later lines of the field follow. Blank lines between records and lines starting with "#"
// are ignored. Names hold at most 50 characters, every other line 80. Text is UTF-8 or
// ASCII and is stored as code page 437; lower case is stored as capitals. SOURCE and
// REVIEWED are not part of the record: curalex-db build writes them to the sources file
// beside the database (record_sources.h).
#pragma once

#include <string>
#include <vector>

#include "curalex/illness_record.h"
#include "platform/file_system.h"

namespace curalex {

// Where a record stands in the source, and where its facts come from.
struct RecordOrigin {
  size_t line = 0;  // its NAME line
  std::string source;
  std::string reviewed;
};

struct ParsedSource {
  std::vector<IllnessRecord> records;
  std::vector<RecordOrigin> origins;  // one for each record
  std::vector<std::string> problems;  // "line N: ..." for each fault found
  std::vector<std::string> notes;     // "line N: ..." for each line converted
};

ParsedSource ParseSource(const std::string& text);
// origins, when given, holds one entry for each record whose SOURCE and REVIEWED are
// written after its fields; the text is written in UTF-8.
std::string FormatSource(const std::vector<IllnessRecord>& records,
                         const std::vector<RecordOrigin>& origins = {});

// Each returns the problems found; on any problem nothing is written. The output is written
// to a temporary file and renamed into place. A source without records is refused, and so is
// a record file holding records the source does not, unless replace_edited (see
// ReplaceRecordFile). Once the record file is in place the build writes the sources file
// beside it; it adds what it converted to notes when given.
std::vector<std::string> BuildDatabase(platform::FileSystem& files, const std::string& source_path,
                                       const std::string& dat_path, bool replace_edited = false,
                                       std::vector<std::string>* notes = nullptr);
std::vector<std::string> DumpDatabase(platform::FileSystem& files, const std::string& dat_path,
                                      const std::string& source_path);

}  // namespace curalex
