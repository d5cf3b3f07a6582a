// The sources file: checksums, parsing and writing, what page two shows, overdue reviews.
#include "curalex/record_sources.h"

#include <array>
#include <cstdio>

#include "lintel/display/colour_codes.h"
#include "lintel/dropfile/text_file.h"
#include "lintel/text.h"

namespace curalex {

namespace {
// The CRC-32 (reflected, polynomial 0xEDB88320) as tables that take eight bytes a step
// (slicing by eight), since page two checks every record it shows: table[0] is the CRC of
// each byte value, table[k] of that byte followed by k zero bytes.
using CrcTables = std::array<std::array<uint32_t, 256>, 8>;
constexpr CrcTables kCrc = [] {
  CrcTables t{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t crc = n;
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    t[0][n] = crc;
  }
  for (size_t k = 1; k < 8; ++k)
    for (size_t n = 0; n < 256; ++n) t[k][n] = (t[k - 1][n] >> 8) ^ t[0][t[k - 1][n] & 0xFFu];
  return t;
}();
}  // namespace

uint32_t RecordChecksum(const IllnessRecord& record) {
  uint32_t crc = 0xFFFFFFFFu;
  const auto* b = reinterpret_cast<const uint8_t*>(record.bytes.data());
  size_t left = record.bytes.size();
  for (; left >= 8; left -= 8, b += 8) {
    const uint32_t lo =
        crc ^ (uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24);
    crc = kCrc[7][lo & 0xFFu] ^ kCrc[6][lo >> 8 & 0xFFu] ^ kCrc[5][lo >> 16 & 0xFFu] ^
          kCrc[4][lo >> 24] ^ kCrc[3][b[4]] ^ kCrc[2][b[5]] ^ kCrc[1][b[6]] ^ kCrc[0][b[7]];
  }
  for (; left > 0; --left, ++b) crc = (crc >> 8) ^ kCrc[0][(crc ^ *b) & 0xFFu];
  return ~crc;
}

std::filesystem::path SourcesPathFor(const std::filesystem::path& dat_path) {
  std::filesystem::path p = dat_path;
  return p.replace_extension(".ref");
}

namespace {
constexpr size_t kSourceWidth = 80;

// Bytes a caller's screen shows as they are, cut to width.
std::string Shown(std::string_view text, size_t width) {
  std::string out;
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 32 && u != 127 && lintel::CodeColour(c) < 0) out += c;
  }
  // Cut after the filter, so dropped bytes use up no width; trimmed last, as the cut may leave a
  // blank at the end.
  if (out.size() > width) out.resize(width);
  return lintel::TrimRight(out);
}

// Empty fields are kept, so a line without a date still gives four parts, and a separator at the
// end gives an empty last part.
std::vector<std::string> Split(const std::string& line, char by) {
  std::vector<std::string> parts;
  size_t from = 0;
  for (size_t at = line.find(by); at != std::string::npos; at = line.find(by, from)) {
    parts.push_back(line.substr(from, at - from));
    from = at + 1;
  }
  parts.push_back(line.substr(from));
  return parts;
}

bool ParseHex(const std::string& text, uint32_t& value) {
  // Eight digits fill the 32 bits exactly, so the shifts below lose nothing.
  if (text.size() != 8) return false;
  value = 0;
  for (char c : text) {
    int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (digit < 0) return false;
    value = value << 4 | static_cast<uint32_t>(digit);
  }
  return true;
}
}  // namespace

SourceIndex SourceIndex::Parse(std::string_view text) {
  SourceIndex index;
  for (const std::string& line : lintel::SplitTextLines(std::string(text))) {
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string> parts = Split(line, '\t');
    RecordSource entry;
    // The count is tested first, because parts[1] exists only if the line held a tab.
    if (parts.size() != 4 || !ParseHex(parts[1], entry.checksum)) continue;
    entry.name = Shown(parts[0], IllnessRecord::kIllnessName.width);
    // A malformed date becomes empty, and OverdueReviews then lists the entry as having no review
    // date.
    entry.reviewed = IsReviewDate(parts[2]) ? parts[2] : "";
    entry.source = Shown(parts[3], kSourceWidth);
    index.entries_.push_back(std::move(entry));
  }
  return index;
}

std::string SourceIndex::Format(const std::vector<RecordSource>& entries) {
  std::string out =
      "# Written by curalex-db build: illness name, checksum of the record as built, review "
      "date, source.\n";
  for (const RecordSource& e : entries) {
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08x", e.checksum);
    out += e.name + "\t" + hex + "\t" + e.reviewed + "\t" + e.source + "\n";
  }
  return out;
}

const RecordSource* SourceIndex::Find(const IllnessRecord& record) const {
  // Without its trailing blanks, as a view: page two asks for every record it shows.
  std::string_view name = record.IllnessName();
  name = name.substr(0, name.find_last_not_of(' ') + 1);
  for (const RecordSource& e : entries_)
    if (e.name == name) return &e;
  return nullptr;
}

std::vector<SourceLine> SourceLinesFor(const SourceIndex& index, const IllnessRecord& record) {
  const RecordSource* e = index.Find(record);
  if (e == nullptr || (e->source.empty() && e->reviewed.empty())) return {};
  // The checksum covers the whole record, so a change to any byte of it hides the reference and
  // the date.
  if (e->checksum != RecordChecksum(record)) return {{"Source : edited on this BBS", 11}};
  if (e->source.empty()) return {{"Reviewed : " + e->reviewed, 11}};
  const std::string label =
      e->reviewed.empty() ? "Source :" : "Source, reviewed " + e->reviewed + " :";
  return {{label, 11}, {e->source, 15}};
}

size_t SourceRowsAfter(const IllnessRecord& record, size_t count) {
  size_t used = 0;
  for (size_t k = 1; k <= IllnessRecord::kPreventionLines; ++k)
    if (record.Prevention(k).find_first_not_of(' ') != std::string_view::npos) used = k;
  return used + count <= IllnessRecord::kPreventionLines ? used + 1 : 0;
}

std::vector<std::string> OverdueReviews(const SourceIndex& index, const std::string& today) {
  // Two years before today, as a date that compares as text; 29 February has no match two
  // years on, and 28 February stands in for it.
  std::string cutoff = today;
  if (IsReviewDate(today)) {
    // 2026-05-04 gives 2024-05-04. 2024-02-29 gives 2022-02-29, which fails the check and becomes
    // 2022-02-28.
    cutoff = std::to_string(std::stoi(today.substr(0, 4)) - 2) + today.substr(4);
    if (!IsReviewDate(cutoff)) cutoff.replace(8, 2, "28");
  }
  std::vector<std::string> out;
  // A review dated exactly on the cutoff is not overdue, because the comparison is strict.
  for (const RecordSource& e : index.entries()) {
    if (e.reviewed.empty()) {
      out.push_back(e.name + ": no review date");
    } else if (e.reviewed < cutoff) {
      out.push_back(e.name + ": reviewed " + e.reviewed);
    }
  }
  return out;
}

bool IsReviewDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  // With every position known to be a digit, the std::stoi calls below cannot throw.
  for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
    if (text[i] < '0' || text[i] > '9') return false;
  const int year = std::stoi(std::string(text.substr(0, 4)));
  const int month = std::stoi(std::string(text.substr(5, 2)));
  const int day = std::stoi(std::string(text.substr(8, 2)));
  if (year < 1900 || month < 1 || month > 12 || day < 1) return false;
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // 2000-02-29 passes because 400 divides the year; 1900-02-29 fails, as that February keeps 28
  // days.
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

}  // namespace curalex
