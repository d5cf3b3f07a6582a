// The illness source format: parsing with line-numbered problems, formatting, conversion.
#include "curalex/database_source.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "curalex/record_file.h"
#include "curalex/record_file_rebuild.h"
#include "lintel/text.h"

namespace curalex {

namespace {
struct SourceField {
  const char* key;
  size_t offset;
  size_t lines;
  size_t width;
};

constexpr std::array<SourceField, 7> kFields = {{
    {"NAME", 0, 1, 50},
    {"DEFINITION", IllnessRecord::kDefinition, IllnessRecord::kDefinitionLines, 80},
    {"BODY PARTS", IllnessRecord::kBodyParts, IllnessRecord::kBodyPartsLines, 80},
    {"RISK GROUP", IllnessRecord::kRiskGroup.offset, 1, 80},
    {"SYMPTOM", IllnessRecord::kSymptoms, IllnessRecord::kSymptomsLines, 80},
    {"CAUSE", IllnessRecord::kCause.offset, 1, 80},
    {"PREVENTION", IllnessRecord::kPrevention, IllnessRecord::kPreventionLines, 80},
}};

std::string Problem(size_t line, const std::string& what) {
  return "line " + std::to_string(line) + ": " + what;
}
}  // namespace

ParsedSource ParseSource(const std::string& text) {
  ParsedSource out;
  std::array<size_t, kFields.size()> used{};
  bool in_record = false;
  size_t number = 0, start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (lintel::Trim(line).empty() || line[0] == '#') {
      if (end == text.size()) break;
      continue;
    }
    const size_t colon = line.find(':');
    const std::string key = colon == std::string::npos ? "" : line.substr(0, colon);
    size_t f = 0;
    while (f < kFields.size() && key != kFields[f].key) ++f;
    if (f == kFields.size()) {
      out.problems.push_back(Problem(number,
                                     "expected one of NAME, DEFINITION, BODY PARTS, RISK GROUP, "
                                     "SYMPTOM, CAUSE, PREVENTION followed by \":\""));
    } else {
      std::string value = line.substr(colon + 1);
      if (!value.empty() && value[0] == ' ') value.erase(0, 1);
      value = lintel::TrimRight(value);
      const SourceField& field = kFields[f];
      if (f == 0) {
        out.records.emplace_back();
        out.records.back().Blank();
        used.fill(0);
        in_record = true;
      }
      if (!in_record) {
        out.problems.push_back(Problem(number, "a record must start with its NAME line"));
      } else if (used[f] >= field.lines) {
        out.problems.push_back(Problem(number, std::string(field.key) + " has more than " +
                                                   std::to_string(field.lines) + " line(s)"));
      } else if (value.size() > field.width) {
        out.problems.push_back(Problem(number, std::string(field.key) + " is longer than " +
                                                   std::to_string(field.width) + " characters"));
      } else {
        bool control = false;
        for (unsigned char c : value) control |= c < 32;
        if (control) {
          out.problems.push_back(Problem(number, "control characters are not allowed"));
        } else {
          IllnessRecord& record = out.records.back();
          if (field.lines == 1) {
            record.Set({field.offset, field.width}, value);
          } else {
            record.SetLine(field.offset, used[f] + 1, value);
          }
        }
      }
      if (in_record) ++used[f];
    }
    if (end == text.size()) break;
  }
  return out;
}

std::string FormatSource(const std::vector<IllnessRecord>& records) {
  std::string out;
  for (const IllnessRecord& r : records) {
    if (!out.empty()) out += "\n";
    for (const SourceField& field : kFields) {
      size_t last = 0;  // lines up to the last one that holds anything
      for (size_t k = 0; k < field.lines; ++k)
        if (!lintel::Trim(r.Field({field.offset + k * field.width, field.width})).empty())
          last = k + 1;
      if (field.lines == 1) last = 1;
      for (size_t k = 0; k < last; ++k) {
        std::string value =
            lintel::TrimRight(r.Field({field.offset + k * field.width, field.width}));
        out += std::string(field.key) + ":" + (value.empty() ? "" : " " + value) + "\n";
      }
    }
  }
  return out;
}

namespace {
// The file and the system's reason, as the tool reports a file it could not read or write.
std::string FileProblem(const platform::FileError& e) {
  return e.path.string() + ": " + std::strerror(e.error);
}
}  // namespace

std::vector<std::string> BuildDatabase(platform::FileSystem& files, const std::string& source_path,
                                       const std::string& dat_path, bool replace_edited) {
  try {
    ParsedSource parsed = ParseSource(files.ReadWhole(source_path));
    if (!parsed.problems.empty()) {
      for (std::string& p : parsed.problems) p = source_path + ": " + p;
      return parsed.problems;
    }
    if (parsed.records.empty())
      return {source_path + ": holds no record (a record starts with its NAME line)"};
    std::string bytes;
    for (const IllnessRecord& r : parsed.records) bytes.append(r.bytes.data(), r.bytes.size());
    return ReplaceRecordFile(files, dat_path, bytes, replace_edited);
  } catch (const platform::FileError& e) {
    return {FileProblem(e)};
  }
}

std::vector<std::string> DumpDatabase(platform::FileSystem& files, const std::string& dat_path,
                                      const std::string& source_path) {
  try {
    const std::string bytes = files.ReadWhole(dat_path);
    std::vector<IllnessRecord> records;
    std::vector<std::string> problems;
    for (size_t at = 0; at + IllnessRecord::kSize <= bytes.size(); at += IllnessRecord::kSize) {
      IllnessRecord r;
      std::copy_n(bytes.data() + at, IllnessRecord::kSize, r.bytes.data());
      for (char c : r.bytes)
        if (static_cast<unsigned char>(c) < 32) {
          problems.push_back("record " + std::to_string(records.size() + 1) +
                             ": holds control characters");
          break;
        }
      records.push_back(r);
    }
    if (bytes.size() % IllnessRecord::kSize != 0)
      problems.push_back(dat_path + ": ends with a partial record of " +
                         std::to_string(bytes.size() % IllnessRecord::kSize) + " bytes");
    if (!problems.empty()) return problems;
    files.Replace(source_path, FormatSource(records));
    return {};
  } catch (const platform::FileError& e) {
    return {FileProblem(e)};
  }
}

}  // namespace curalex
