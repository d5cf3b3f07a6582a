// The symptom and keyword matching: the joined, upper-cased text of a record and a plain
// substring test, built into a reused buffer so a scan allocates nothing per record.
#pragma once

#include <string>
#include <string_view>

#include "curalex/illness_record.h"

namespace curalex {

// The 10 symptom lines, upper-cased (a-z only) and joined without separator: 800 characters.
void BuildSymptomText(const IllnessRecord& r, std::string& out);
// The name and the 12 definition lines, upper-cased and joined: 1010 characters.
void BuildSearchText(const IllnessRecord& r, std::string& out);
inline bool Contains(std::string_view haystack, std::string_view needle) {
  return haystack.find(needle) != std::string_view::npos;
}

}  // namespace curalex
