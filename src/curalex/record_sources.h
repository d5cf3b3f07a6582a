// Where each record's facts come from: the file beside curalex.dat (curalex.ref) that
// curalex-db build writes, keyed by the illness name, one line a record:
//
//   NAME <tab> CHECKSUM <tab> REVIEWED <tab> SOURCE
//
// CHECKSUM is the CRC-32 of the record's 2770 bytes as built, in eight hex digits, so a
// record the sysop has since changed in the editor no longer claims the source. REVIEWED is
// YYYY-MM-DD or empty, SOURCE the reference or empty. Lines starting with "#" are comments.
// The record layout and curalex.dat itself stay as they are: a database without this file
// shows no sources.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "curalex/illness_record.h"

namespace curalex {

uint32_t RecordChecksum(const IllnessRecord& record);

// The sources file of a database: its name with the extension ".ref".
std::filesystem::path SourcesPathFor(const std::filesystem::path& dat_path);

struct RecordSource {
  std::string name;  // the illness name, without its trailing blanks
  uint32_t checksum = 0;
  std::string reviewed;
  std::string source;
};

class SourceIndex {
 public:
  // Lines that do not hold four fields and a checksum are skipped; every field is cut to
  // its width and loses what a caller's screen would take as control bytes or colour codes.
  static SourceIndex Parse(std::string_view text);
  static std::string Format(const std::vector<RecordSource>& entries);

  // The entry of the record's name, or nothing.
  const RecordSource* Find(const IllnessRecord& record) const;
  const std::vector<RecordSource>& entries() const { return entries_; }

 private:
  std::vector<RecordSource> entries_;
};

// What page two shows of the record's source after its prevention lines: nothing when the
// index does not know the record, "edited on this BBS" when the record no longer matches
// its checksum, else a label line and the source. Each pair is a text and its colour.
struct SourceLine {
  std::string text;
  int16_t colour;
};
std::vector<SourceLine> SourceLinesFor(const SourceIndex& index, const IllnessRecord& record);
// The prevention line (from 1) after which page two shows the source lines, or 0 when the
// rows left after the last prevention line that holds text are fewer than count.
size_t SourceRowsAfter(const IllnessRecord& record, size_t count);

// The entries whose review is older than two years before today (YYYY-MM-DD), or that
// carry no review date, as "NAME: reviewed DATE" or "NAME: no review date".
std::vector<std::string> OverdueReviews(const SourceIndex& index, const std::string& today);

// Whether text is a calendar date written YYYY-MM-DD.
bool IsReviewDate(std::string_view text);

}  // namespace curalex
