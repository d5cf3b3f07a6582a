// The illness source format: parsing with line-numbered problems, formatting, conversion.
#include "curalex/database_source.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "curalex/record_file.h"
#include "curalex/record_file_rebuild.h"
#include "curalex/record_sources.h"
#include "curalex/source_checks.h"
#include "lintel/text.h"

namespace curalex {

namespace {
// Illness records are converted here between readable text and fixed-size bytes, both ways driven
// by one table of keys, offsets, line counts and widths. A build parses the source into records
// with a parallel list of origins, adds the record checks, and replaces the record file only when
// no problem was found; the sources file is written after it. A dump cuts the bytes into records,
// joins them with origins whose checksum still matches, and formats the text. Faults in the text
// are collected as strings with their line numbers instead of stopping the parse, so one run can
// report several.
struct SourceField {
  const char* key;
  size_t offset;
  size_t lines;
  size_t width;
};

// NAME must stay first: ParseSource takes index 0 as the start of a record, and FormatSource
// writes the fields in this order. An entry with more than one line needs an offset that
// IllnessRecord::LinesAt knows, or SetLine fails at run time.
constexpr std::array<SourceField, 7> kFields = {{
    {"NAME", 0, 1, 50},
    {"DEFINITION", IllnessRecord::kDefinition, IllnessRecord::kDefinitionLines, 80},
    {"BODY PARTS", IllnessRecord::kBodyParts, IllnessRecord::kBodyPartsLines, 80},
    {"RISK GROUP", IllnessRecord::kRiskGroup.offset, 1, 80},
    {"SYMPTOM", IllnessRecord::kSymptoms, IllnessRecord::kSymptomsLines, 80},
    {"CAUSE", IllnessRecord::kCause.offset, 1, 80},
    {"PREVENTION", IllnessRecord::kPrevention, IllnessRecord::kPreventionLines, 80},
}};

constexpr const char* kSourceKey = "SOURCE";
constexpr const char* kReviewedKey = "REVIEWED";

// ByLine reads the number back out of this "line N" prefix, so the two must change together.
std::string Problem(size_t line, const std::string& what) {
  return "line " + std::to_string(line) + ": " + what;
}
}  // namespace

ParsedSource ParseSource(const std::string& text) {
  ParsedSource out;
  // Lines seen so far of each field in the current record; it is both the limit check and the row
  // the next line goes to.
  std::array<size_t, kFields.size()> used{};
  bool in_record = false, have_source = false, have_reviewed = false;
  size_t number = 0, start = 0;
  // The mark some editors put at the start of a UTF-8 file is no text.
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) start = 3;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Only a "#" in the first column makes a comment; an indented one goes on to the key check and
    // is reported. The blank test comes first, so line[0] is never read from an empty line.
    if (lintel::Trim(line).empty() || line[0] == '#') {
      if (end == text.size()) break;
      continue;
    }
    const size_t colon = line.find(':');
    // The key must match exactly, capitals and spacing included. A line without a colon gets an
    // empty key, which matches nothing, so the value is only cut out of lines that have a colon.
    const std::string key = colon == std::string::npos ? "" : line.substr(0, colon);
    size_t f = 0;
    while (f < kFields.size() && key != kFields[f].key) ++f;
    const bool origin_key = key == kSourceKey || key == kReviewedKey;
    if (f == kFields.size() && !origin_key) {
      out.problems.push_back(Problem(number,
                                     "expected one of NAME, DEFINITION, BODY PARTS, RISK GROUP, "
                                     "SYMPTOM, CAUSE, PREVENTION, SOURCE, REVIEWED followed by "
                                     "\":\""));
      if (end == text.size()) break;
      continue;
    }
    std::string raw = line.substr(colon + 1);
    // Only the one blank after the colon belongs to the format. Further leading blanks are part of
    // the value, which lets indented text survive a dump and a build.
    if (!raw.empty() && raw[0] == ' ') raw.erase(0, 1);
    const CheckedText checked = CheckSourceText(lintel::TrimRight(raw));
    const std::string& value = checked.text;
    for (const std::string& fault : checked.faults) out.problems.push_back(Problem(number, fault));
    if (checked.lowered) out.notes.push_back(Problem(number, "lower case stored as capitals"));
    // The record is opened even when the name itself has a fault, so the lines below it are
    // checked against their own record and not the one before. Adding to records and origins
    // together keeps their indexes equal.
    if (f == 0) {
      out.records.emplace_back();
      out.records.back().Blank();
      out.origins.push_back({number, "", ""});
      used.fill(0);
      in_record = true;
      have_source = have_reviewed = false;
    }
    if (!in_record) {
      out.problems.push_back(Problem(number, "a record must start with its NAME line"));
    } else if (origin_key) {
      const bool is_source = key == kSourceKey;
      bool& have = is_source ? have_source : have_reviewed;
      if (have) {
        out.problems.push_back(Problem(number, key + " is given twice in the record"));
      } else if (is_source && value.size() > IllnessRecord::kLine) {
        out.problems.push_back(Problem(number, "SOURCE is longer than 80 characters"));
      } else if (!is_source && !IsReviewDate(value)) {
        out.problems.push_back(Problem(number, "REVIEWED is not a date written YYYY-MM-DD"));
      } else if (checked.faults.empty()) {
        (is_source ? out.origins.back().source : out.origins.back().reviewed) = value;
      }
      // Set for a refused value too, so a second SOURCE or REVIEWED line counts as a repeat even
      // when the first was not accepted.
      have = true;
    } else if (used[f] >= kFields[f].lines) {
      out.problems.push_back(Problem(number, std::string(kFields[f].key) + " has more than " +
                                                 std::to_string(kFields[f].lines) + " line(s)"));
    } else if (value.size() > kFields[f].width) {
      // Without this check Set would silently cut the text to the field's width.
      out.problems.push_back(Problem(number, std::string(kFields[f].key) + " is longer than " +
                                                 std::to_string(kFields[f].width) + " characters"));
    } else if (checked.faults.empty()) {
      const SourceField& field = kFields[f];
      IllnessRecord& record = out.records.back();
      // Rows count from 1 while used counts from 0. The third SYMPTOM line finds used at 2 and
      // goes to row 3, at offset 1250 + 2 * 80 = 1410.
      if (field.lines == 1) {
        record.Set({field.offset, field.width}, value);
      } else {
        record.SetLine(field.offset, used[f] + 1, value);
      }
    }
    if (in_record && !origin_key) ++used[f];
    if (end == text.size()) break;
  }
  return out;
}

std::string FormatSource(const std::vector<IllnessRecord>& records,
                         const std::vector<RecordOrigin>& origins) {
  std::string out;
  for (size_t i = 0; i < records.size(); ++i) {
    const IllnessRecord& r = records[i];
    if (!out.empty()) out += "\n";
    for (const SourceField& field : kFields) {
      size_t last = 0;  // lines up to the last one that holds anything
      // Blank rows at the end of a field are dropped, but those in between are written as a bare
      // key so later rows keep their place. With rows 1 and 3 of SYMPTOM filled, last is 3 and the
      // second line reads "SYMPTOM:".
      for (size_t k = 0; k < field.lines; ++k)
        if (!lintel::Trim(r.Field({field.offset + k * field.width, field.width})).empty())
          last = k + 1;
      // Fields of one line are written even when blank; a record without its NAME line would run
      // into the one before it when parsed.
      if (field.lines == 1) last = 1;
      for (size_t k = 0; k < last; ++k) {
        std::string value = SourceTextFromRecord(
            lintel::TrimRight(r.Field({field.offset + k * field.width, field.width})));
        out += std::string(field.key) + ":" + (value.empty() ? "" : " " + value) + "\n";
      }
    }
    // The list of origins may be shorter than the records, or empty; records beyond its end get no
    // SOURCE or REVIEWED line.
    if (i < origins.size()) {
      const RecordOrigin& o = origins[i];
      if (!o.source.empty())
        out += std::string(kSourceKey) + ": " + SourceTextFromRecord(o.source) + "\n";
      if (!o.reviewed.empty()) out += std::string(kReviewedKey) + ": " + o.reviewed + "\n";
    }
  }
  return out;
}

namespace {
std::vector<size_t> NameLines(const ParsedSource& parsed) {
  std::vector<size_t> lines;
  for (const RecordOrigin& o : parsed.origins) lines.push_back(o.line);
  return lines;
}

// Problems in the order of their line numbers; a problem without one stays in place.
bool ByLine(const std::string& a, const std::string& b) {
  auto number = [](const std::string& p) {
    return p.rfind("line ", 0) == 0 ? std::stoul(p.substr(5)) : 0;
  };
  return number(a) < number(b);
}

// The checksum stored with each entry is what Origins later compares to see whether the record has
// changed. The review date goes before the source here, the reverse of RecordOrigin; both are
// strings, so a swap would still compile.
std::vector<RecordSource> Sources(const ParsedSource& parsed) {
  std::vector<RecordSource> out;
  for (size_t i = 0; i < parsed.records.size(); ++i)
    out.push_back({lintel::TrimRight(parsed.records[i].IllnessName()),
                   RecordChecksum(parsed.records[i]), parsed.origins[i].reviewed,
                   parsed.origins[i].source});
  return out;
}

// The sources of the records that still match what was built, from the sources file beside
// the database (none when there is none).
std::vector<RecordOrigin> Origins(platform::FileSystem& files, const std::string& dat_path,
                                  const std::vector<IllnessRecord>& records) {
  SourceIndex index;
  try {
    index = SourceIndex::Parse(files.ReadWhole(SourcesPathFor(dat_path)));
  } catch (const platform::FileError&) {
    return {};
  }
  std::vector<RecordOrigin> out;
  for (const IllnessRecord& r : records) {
    const RecordSource* e = index.Find(r);
    if (e != nullptr && e->checksum == RecordChecksum(r)) {
      out.push_back({0, e->source, e->reviewed});
    } else {
      // An empty entry holds the place of a record without a matching source, since FormatSource
      // pairs the two lists by index.
      out.push_back({});
    }
  }
  return out;
}

// The file and the system's reason, as the tool reports a file it could not read or write.
std::string FileProblem(const platform::FileError& e) {
  return e.path.string() + ": " + std::strerror(e.error);
}
}  // namespace

std::vector<std::string> BuildDatabase(platform::FileSystem& files, const std::string& source_path,
                                       const std::string& dat_path, bool replace_edited,
                                       std::vector<std::string>* notes) {
  try {
    ParsedSource parsed = ParseSource(files.ReadWhole(source_path));
    for (std::string& p : CheckRecords(parsed.records, NameLines(parsed)))
      parsed.problems.push_back(std::move(p));
    // The record checks were appended after the parser's problems, so sorting brings both into the
    // order of the source. The stable sort keeps problems of one line in the order they were
    // found.
    std::stable_sort(parsed.problems.begin(), parsed.problems.end(), ByLine);
    for (size_t i = 0; i < parsed.records.size(); ++i)
      if (!parsed.origins[i].source.empty() && SourceRowsAfter(parsed.records[i], 2) == 0)
        parsed.notes.push_back(Problem(parsed.origins[i].line,
                                       "PREVENTION leaves no two rows free, so page two cannot "
                                       "show the source"));
    std::stable_sort(parsed.notes.begin(), parsed.notes.end(), ByLine);
    // Handed over before the problems are looked at, so the caller gets the notes of a refused
    // source too.
    if (notes != nullptr)
      for (const std::string& n : parsed.notes) notes->push_back(source_path + ": " + n);
    if (!parsed.problems.empty()) {
      for (std::string& p : parsed.problems) p = source_path + ": " + p;
      return parsed.problems;
    }
    // Tested after the problems, so a source with only faulty lines reports those faults instead
    // of just being called empty.
    if (parsed.records.empty())
      return {source_path + ": holds no record (a record starts with its NAME line)"};
    std::string bytes;
    // Records follow each other with no header or separator, which is why DumpDatabase can find
    // them by stepping kSize bytes.
    for (const IllnessRecord& r : parsed.records) bytes.append(r.bytes.data(), r.bytes.size());
    std::vector<std::string> problems = ReplaceRecordFile(files, dat_path, bytes, replace_edited);
    // The sources only for a record file that was put in place. Should their file fail, the
    // old one stays: its checksums no longer match what changed, so no page claims a source
    // its record no longer follows.
    if (problems.empty())
      files.Replace(SourcesPathFor(dat_path), SourceIndex::Format(Sources(parsed)));
    return problems;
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
    // Takes whole records only; a remainder is reported below. A file of 5600 bytes gives two
    // records of 2770 and a partial one of 60.
    for (size_t at = 0; at + IllnessRecord::kSize <= bytes.size(); at += IllnessRecord::kSize) {
      IllnessRecord r;
      std::copy_n(bytes.data() + at, IllnessRecord::kSize, r.bytes.data());
      // The cast matters where char is signed: characters above 127 would be negative there and
      // pass for control characters. The break limits the report to one problem a record.
      for (char c : r.bytes)
        if (static_cast<unsigned char>(c) < 32 || c == 127) {
          problems.push_back("record " + std::to_string(records.size() + 1) +
                             ": holds control characters");
          break;
        }
      records.push_back(r);
    }
    if (bytes.size() % IllnessRecord::kSize != 0)
      problems.push_back(dat_path + ": ends with a partial record of " +
                         std::to_string(bytes.size() % IllnessRecord::kSize) + " bytes");
    // Leaves before the write, so a damaged record file never replaces an existing source.
    if (!problems.empty()) return problems;
    files.Replace(source_path, FormatSource(records, Origins(files, dat_path, records)));
    return {};
  } catch (const platform::FileError& e) {
    return {FileProblem(e)};
  }
}

}  // namespace curalex
