// The sysop's table of words callers type for the same thing (synonyms.txt). Each line is
// one group, its members separated by commas:
//
//   DIARRHEA, DIARRHOEA, DIARREA        spellings of one thing, each standing for the others
//   FEVER: TEMPERATURE, HIGH TEMPERATURE  words also searched as FEVER, but not the reverse
//
// An entry that holds a member is also searched with that member replaced by each member
// it stands for; the entry as typed is always searched too, so every record the entry finds
// as typed is still found, in the same order, and the table only adds records.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace curalex {

class SynonymTable {
 public:
  // Blank lines and lines starting with "#" are ignored; members are upper-cased (a to z)
  // and trimmed, and empty members are dropped.
  static SynonymTable Parse(std::string_view text);

  // The entry's other forms: for each occurrence of each member found in the entry (as
  // upper-cased), the entry with it replaced by each other member of its group. One
  // replacement at a time, no chains; the entry itself and repeats are left out.
  std::vector<std::string> Alternatives(const std::string& entry) const;
  static constexpr size_t kMostAlternatives = 256;

  size_t GroupCount() const { return groups_.size(); }

 private:
  struct Group {
    std::vector<std::string> members;
    bool one_way;  // members[0] is the word the others stand for, and stands for none
  };
  std::vector<Group> groups_;
};

// An entry as typed and its other forms: found in a text when any of them is.
struct SearchTerm {
  std::string entry;
  std::vector<std::string> alternatives;

  bool FoundIn(std::string_view text) const;
};

}  // namespace curalex
