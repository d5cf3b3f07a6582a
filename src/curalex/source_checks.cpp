// Text conversion and record checks of the database source.
#include "curalex/source_checks.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>

#include "codec/cp437.h"
#include "lintel/display/colour_codes.h"
#include "lintel/text.h"

namespace curalex {

namespace {
// Converts text between UTF-8 and code page 437, and checks records for a missing or repeated name
// and for missing symptoms. CheckSourceText walks a value character by character, keeps what it
// can convert and gathers a fault for the rest, so one pass reports every problem;
// SourceTextFromRecord goes the other way. Both treat byte 0xFF as the no-break space through the
// two constants here, outside the Cp437ToUtf8 conversion. CheckRecords works on whole records and
// puts the source line number into each message.
constexpr std::string_view kNoBreakSpace = "\xC2\xA0";
constexpr char kCp437NoBreakSpace = '\xFF';

// The code page 437 byte whose glyph is the UTF-8 character, if there is one.
std::optional<char> Cp437Byte(std::string_view utf8) {
  if (utf8 == kNoBreakSpace) return kCp437NoBreakSpace;
  // Finds the byte by converting each candidate to UTF-8, so both directions rest on the same
  // conversion. The loop stops before 0xFF, which the test above has already answered.
  for (int b = 0x80; b < 0xFF; ++b)
    if (platform::Cp437ToUtf8(static_cast<uint8_t>(b)) == utf8) return static_cast<char>(b);
  return std::nullopt;
}

// digits is a minimum width: 0x1F600 with 4 still prints all five digits.
std::string Hex(unsigned value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*X", digits, value);
  return text;
}

// The length of the UTF-8 sequence that starts at text[at], 0 when it is not valid.
size_t Utf8Length(std::string_view text, size_t at) {
  const auto lead = static_cast<uint8_t>(text[at]);
  const size_t n = lead >= 0xF0 && lead <= 0xF4  ? 4
                   : lead >= 0xE0 && lead < 0xF0 ? 3
                   : lead >= 0xC2                ? 2
                                                 : 0;
  // The length is tested before the loop, so a sequence cut off by the end of the text is refused
  // without reading past it.
  if (n == 0 || at + n > text.size()) return 0;
  for (size_t i = 1; i < n; ++i)
    if ((static_cast<uint8_t>(text[at + i]) & 0xC0) != 0x80) return 0;
  return n;
}

// seq must be a sequence that Utf8Length accepted, as its size indexes the mask table. For C2 A0
// the lead gives 2, and 2 shifted by six bits joined with 0x20 gives 0xA0.
uint32_t CodePoint(std::string_view seq) {
  static constexpr uint8_t kLeadMask[] = {0, 0, 0x1F, 0x0F, 0x07};
  uint32_t cp = static_cast<uint8_t>(seq[0]) & kLeadMask[seq.size()];
  for (size_t i = 1; i < seq.size(); ++i) cp = cp << 6 | (static_cast<uint8_t>(seq[i]) & 0x3F);
  return cp;
}
}  // namespace

std::string SourceTextFromRecord(std::string_view cp437) {
  std::string out;
  for (char c : cp437) {
    // This test must come first, because 0xFF would also pass the one for 0x80 and above.
    if (c == kCp437NoBreakSpace) {
      out += kNoBreakSpace;
    } else if (static_cast<uint8_t>(c) >= 0x80) {
      out += platform::Cp437ToUtf8(static_cast<uint8_t>(c));
    } else {
      out += c;
    }
  }
  return out;
}

CheckedText CheckSourceText(std::string_view value) {
  CheckedText out;
  for (size_t at = 0; at < value.size();) {
    const char c = value[at];
    const auto u = static_cast<uint8_t>(c);
    if (u < 0x80) {
      if (u < 32 || u == 127) {
        // The byte is left out of the text but the scan goes on, so text is complete only when
        // faults is empty.
        out.faults.push_back("holds the control byte 0x" + Hex(u, 2));
      } else if (lintel::CodeColour(c) >= 0) {
        out.faults.push_back(std::string("holds \"") + c +
                             "\", which the record display takes as a colour code");
      } else if (c >= 'a' && c <= 'z') {
        out.text += static_cast<char>(c - 32);
        out.lowered = true;
      } else {
        out.text += c;
      }
      ++at;
      continue;
    }
    const size_t n = Utf8Length(value, at);
    if (n == 0) {
      out.faults.push_back("holds the byte 0x" + Hex(u, 2) + ", which is not UTF-8");
      // Only one byte is skipped, so a valid character right after it is still read; each stray
      // continuation byte gets its own fault.
      ++at;
      continue;
    }
    const std::string_view seq = value.substr(at, n);
    if (const std::optional<char> b = Cp437Byte(seq)) {
      out.text += *b;
    } else {
      out.faults.push_back("holds U+" + Hex(CodePoint(seq), 4) + " (" + std::string(seq) +
                           "), which code page 437 callers cannot see");
    }
    at += n;
  }
  return out;
}

std::vector<std::string> CheckRecords(const std::vector<IllnessRecord>& records,
                                      const std::vector<size_t>& name_lines) {
  std::vector<std::string> problems;
  // emplace leaves an existing entry alone, so a third record of the same name is also reported
  // against the first line.
  std::map<std::string, size_t> first_line;
  // Stops at the end of the shorter list, so neither index can run past its vector.
  for (size_t i = 0; i < records.size() && i < name_lines.size(); ++i) {
    const std::string at = "line " + std::to_string(name_lines[i]) + ": ";
    const std::string name = lintel::TrimRight(records[i].IllnessName());
    if (lintel::Trim(name).empty()) {
      problems.push_back(at + "the record has no name");
    } else if (auto [it, added] = first_line.emplace(name, name_lines[i]); !added) {
      problems.push_back(at + name + " is given twice (first on line " +
                         std::to_string(it->second) + ")");
    }
    bool symptoms = false;
    for (size_t k = 1; k <= IllnessRecord::kSymptomsLines; ++k)
      symptoms |= !lintel::Trim(records[i].Symptoms(k)).empty();
    if (!symptoms)
      problems.push_back(at + (name.empty() ? "the record" : name) +
                         " has no SYMPTOM line, so diagnose can never find it");
  }
  return problems;
}

}  // namespace curalex
