// Parsing the synonym table and turning an entry into its other forms.
#include "curalex/synonyms.h"

#include <algorithm>

#include "lintel/dropfile/text_file.h"
#include "lintel/text.h"

namespace curalex {

// Reads groups of words that stand for each other and uses them to widen a search. Parse makes a
// Group of each line, Alternatives rewrites an entry with the groups, and SearchTerm accepts a
// text that holds the entry or one of its forms. Matching is by plain substring, so members are
// found inside longer words too, and FoundIn needs entry and text in the same case.
SynonymTable SynonymTable::Parse(std::string_view text) {
  SynonymTable table;
  for (const std::string& raw : lintel::SplitTextLines(std::string(text))) {
    const std::string line = lintel::Trim(raw);
    if (line.empty() || line[0] == '#') continue;
    Group group{{}, false};
    size_t from = 0;
    const size_t colon = line.find(':');
    if (colon != std::string::npos) {
      group.one_way = true;
      group.members.push_back(lintel::Upper(lintel::Trim(line.substr(0, colon))));
      if (group.members[0].empty()) continue;
      from = colon + 1;
    }
    // The <= lets a line ending in a comma or colon take one last pass, whose empty member is
    // dropped.
    while (from <= line.size()) {
      size_t comma = line.find(',', from);
      if (comma == std::string::npos) comma = line.size();
      std::string member = lintel::Upper(lintel::Trim(line.substr(from, comma - from)));
      auto& m = group.members;
      if (!member.empty() && std::find(m.begin(), m.end(), member) == m.end())
        m.push_back(std::move(member));
      from = comma + 1;
    }
    // A single member has nothing to be replaced by.
    if (group.members.size() >= 2) table.groups_.push_back(std::move(group));
  }
  return table;
}

std::vector<std::string> SynonymTable::Alternatives(const std::string& entry) const {
  const std::string upper = lintel::Upper(entry);
  std::vector<std::string> out;
  auto add = [&](std::string form) {
    // A bound on what a table of very short members could make of a long entry.
    if (out.size() >= kMostAlternatives) return;
    if (form != upper && std::find(out.begin(), out.end(), form) == out.end())
      out.push_back(std::move(form));
  };
  for (const Group& group : groups_) {
    const std::vector<std::string>& m = group.members;
    // In a one-way group, members from 1 up are replaced by members[0] alone: with FEVER:
    // TEMPERATURE, HIGH TEMPERATURE gives HIGH FEVER, while an entry of FEVER gives nothing.
    for (size_t i = group.one_way ? 1 : 0; i < m.size(); ++i) {
      // Searching on from at + 1 also finds overlapping occurrences; upper itself never changes,
      // so replacements do not build on each other.
      for (size_t at = upper.find(m[i]); at != std::string::npos; at = upper.find(m[i], at + 1)) {
        for (size_t j = 0; j < (group.one_way ? 1 : m.size()); ++j)
          if (j != i) add(upper.substr(0, at) + m[j] + upper.substr(at + m[i].size()));
      }
    }
  }
  return out;
}

bool SearchTerm::FoundIn(std::string_view text) const {
  if (text.find(entry) != std::string_view::npos) return true;
  for (const std::string& a : alternatives)
    if (text.find(a) != std::string_view::npos) return true;
  return false;
}

}  // namespace curalex
