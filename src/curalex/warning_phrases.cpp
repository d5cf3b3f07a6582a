// Parsing the warning phrases and finding them in a caller's entries.
#include "curalex/warning_phrases.h"

#include "lintel/dropfile/text_file.h"
#include "lintel/text.h"

namespace curalex {

namespace {
// Decides whether a caller's entries call for a warning, and of which kind. Parse turns each line
// into a stem and its kind, and Fallback sends a built-in list through the same parser. Find
// passes the entries through Normal as Parse does the lines, so case and runs of blanks make no
// difference.
constexpr std::string_view kSelfHarm = "SELF-HARM:";

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Upper-cased, trimmed, every run of blanks one blank.
std::string Normal(std::string_view text) {
  std::string out;
  for (char c : lintel::Upper(text)) {
    const bool blank = c == ' ' || c == '\t' || c == '\r';
    if (blank && (out.empty() || out.back() == ' ')) continue;
    out += blank ? ' ' : c;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// Only the start of the word is bound: SUICID is found in SUICIDAL, but STROKE is not found in
// HEATSTROKE.
bool StartsAWord(const std::string& text, const std::string& stem) {
  for (size_t at = text.find(stem); at != std::string::npos; at = text.find(stem, at + 1))
    if (at == 0 || !IsLetter(text[at - 1])) return true;
  return false;
}
}  // namespace

WarningPhrases WarningPhrases::Parse(std::string_view text) {
  WarningPhrases list;
  for (const std::string& raw : lintel::SplitTextLines(std::string(text))) {
    std::string line = Normal(raw);
    if (line.empty() || line[0] == '#') continue;
    Warning kind = Warning::Urgent;
    if (line.compare(0, kSelfHarm.size(), kSelfHarm) == 0) {
      kind = Warning::SelfHarm;
      // Normalised again to drop the blank that may follow the prefix.
      line = Normal(line.substr(kSelfHarm.size()));
    }
    if (!line.empty()) list.phrases_.push_back({line, kind});
  }
  return list;
}

WarningPhrases WarningPhrases::Fallback() {
  return Parse(
      "CHEST PAIN\nBREATH\nSTIFF NECK\nUNCONSCIOUS\nSEIZURE\nHEAVY BLEEDING\nSTROKE\n"
      "SELF-HARM: SUICID\nSELF-HARM: KILL MYSELF\nSELF-HARM: SELF-HARM\n");
}

Warning WarningPhrases::Find(const std::vector<std::string>& entries) const {
  Warning found = Warning::None;
  for (const std::string& entry : entries) {
    const std::string text = Normal(entry);
    // Relies on the order of the Warning values: found only rises, so the highest kind among all
    // entries wins.
    for (const Phrase& p : phrases_)
      if (p.kind > found && StartsAWord(text, p.stem)) found = p.kind;
  }
  return found;
}

}  // namespace curalex
