// The texts the symptom and keyword scans search: the joined, upper-cased text of a record,
// built into a reused buffer. RecordScan (record_scan.h) finds, a chunk at a time, the
// records whose text SearchTerm::FoundIn (synonyms.h) finds each term in.
#pragma once

#include <string>
#include <string_view>

#include "curalex/illness_record.h"

namespace curalex {

// The 10 symptom lines, upper-cased (a-z only) and joined without separator: 800 characters.
void BuildSymptomText(const IllnessRecord& r, std::string& out);
// The name and the 12 definition lines, upper-cased and joined: 1010 characters.
void BuildSearchText(const IllnessRecord& r, std::string& out);

}  // namespace curalex
