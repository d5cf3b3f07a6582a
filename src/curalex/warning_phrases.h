// The sysop's list of warning phrases (warnings.txt): words in a caller's entry that may
// mean an emergency. One phrase a line, matched as a stem at the start of a word of the
// entry, so BREATH finds BREATHLESS and SHORT OF BREATH; a line "SELF-HARM: SUICID" marks
// a phrase of self-harm, which also brings the crisis line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace curalex {

enum class Warning { None, Urgent, SelfHarm };

class WarningPhrases {
 public:
  // Blank lines and lines starting with "#" are ignored; phrases are upper-cased (a to z),
  // trimmed, and their runs of blanks made one.
  static WarningPhrases Parse(std::string_view text);
  // The few phrases the door keeps to when warnings.txt cannot be read: a missing list must
  // not silence the notice.
  static WarningPhrases Fallback();

  // The strongest warning any of the entries holds.
  Warning Find(const std::vector<std::string>& entries) const;

  size_t size() const { return phrases_.size(); }

 private:
  struct Phrase {
    std::string stem;
    Warning kind;
  };
  std::vector<Phrase> phrases_;
};

}  // namespace curalex
