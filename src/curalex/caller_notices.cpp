// The emergency and crisis notices, and the sysop's values they carry.
#include "curalex/caller_notices.h"

#include "lintel/display/colour_codes.h"
#include "lintel/text.h"

namespace curalex {

// Holds the safety texts a caller sees and fits the sysop's two values into them. The constructor
// passes both through Shown once, so the methods that build the lines can insert number_ and
// crisis_ as they are.
const char* const kDiagnoseNotDiagnosis =
    "These are illnesses whose symptoms include your words: this is not a diagnosis.";
const char* const kDiagnosePrivacy = "The sysop of this BBS can see what you type.";

namespace {
// Printable ASCII that no colour code takes, trimmed and cut to width.
std::string Shown(const std::string& value, size_t width) {
  std::string out;
  for (char c : value)
    if (c >= 32 && c < 127 && lintel::CodeColour(c) < 0) out += c;
  // Trimming comes before the cut so that leading blanks do not use up the width; the cut can
  // leave a blank at the end, hence the second trim.
  out = lintel::Trim(out);
  if (out.size() > width) out = lintel::TrimRight(out.substr(0, width));
  return out;
}
}  // namespace

CallerNotices::CallerNotices(const std::string& emergency_number, const std::string& crisis_line)
    : number_(Shown(emergency_number, kNumberWidth)), crisis_(Shown(crisis_line, kCrisisWidth)) {
  // This also covers a value whose characters were all dropped. crisis_ has no such default and
  // may stay empty.
  if (number_.empty()) number_ = "your local emergency number";
}

std::string CallerNotices::EmergencyLine() const { return "In an emergency call " + number_ + "."; }

std::vector<std::string> CallerNotices::NoMatchLines() const {
  return {"No illness in the database lists both of your symptoms.",
          "This is not a diagnosis: if you are worried, ask a doctor.", EmergencyLine()};
}

std::vector<std::string> CallerNotices::WarningLines(Warning warning) const {
  if (warning == Warning::None) return {};
  std::vector<std::string> lines = {"Some symptoms need help at once.",
                                    "If this may be an emergency, call " + number_ + " now."};
  // Without a crisis line the sentence is left out, so it never ends in a blank; the emergency
  // line above is given either way.
  if (warning == Warning::SelfHarm && !crisis_.empty())
    lines.push_back("You can talk to someone now: " + crisis_ + ".");
  return lines;
}

}  // namespace curalex
