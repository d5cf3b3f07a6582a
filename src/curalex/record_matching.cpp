// Joined, upper-cased record texts for the scans.
#include "curalex/record_matching.h"

#include <cstring>

namespace curalex {

namespace {
void UpperCopy(const char* from, size_t n, std::string& out) {
  const size_t at = out.size();
  out.resize(at + n);
  char* to = out.data() + at;
  for (size_t i = 0; i < n; ++i) {
    char c = from[i];
    to[i] = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
  }
}
}  // namespace

void BuildSymptomText(const IllnessRecord& r, std::string& out) {
  out.clear();
  UpperCopy(r.bytes.data() + IllnessRecord::kSymptoms,
            IllnessRecord::kSymptomsLines * IllnessRecord::kLine, out);
}

void BuildSearchText(const IllnessRecord& r, std::string& out) {
  out.clear();
  UpperCopy(r.bytes.data(), IllnessRecord::kBodyParts, out);  // the name and the definition
}

}  // namespace curalex
