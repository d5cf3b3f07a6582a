// The database source from any text, and any record file dumped to source: a source that
// builds formats to text that builds to the same records, and a record file without control
// characters, lower case or colour codes dumps to a source that builds back to the same
// bytes.
#include "curalex/database_source.h"

#include <algorithm>

#include "fuzz_input.h"
#include "lintel/display/colour_codes.h"

namespace {
void SameRecords(const std::vector<curalex::IllnessRecord>& a,
                 const std::vector<curalex::IllnessRecord>& b, const std::string& source) {
  fuzz::Expect(a.size() == b.size(), "the source builds another number of records", source);
  for (size_t k = 0; k < a.size(); ++k)
    fuzz::Expect(a[k].bytes == b[k].bytes, "a record changes through its source",
                 std::string_view(a[k].bytes.data(), a[k].bytes.size()),
                 std::string_view(b[k].bytes.data(), b[k].bytes.size()));
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(fuzz::Bytes(data, size));
  const curalex::ParsedSource parsed = curalex::ParseSource(text);
  if (parsed.problems.empty()) {
    const std::string source = curalex::FormatSource(parsed.records);
    const curalex::ParsedSource again = curalex::ParseSource(source);
    fuzz::Expect(again.problems.empty(), "the formatted source does not build", source);
    SameRecords(parsed.records, again.records, source);
  }

  // The same bytes as a record file, as the dump reads it.
  std::vector<curalex::IllnessRecord> records;
  for (size_t at = 0; at + curalex::IllnessRecord::kSize <= text.size();
       at += curalex::IllnessRecord::kSize) {
    curalex::IllnessRecord r;
    std::copy_n(text.data() + at, curalex::IllnessRecord::kSize, r.bytes.data());
    const auto control = [](char c) { return static_cast<unsigned char>(c) < 32 || c == 127; };
    if (std::any_of(r.bytes.begin(), r.bytes.end(), control)) return 0;  // the dump refuses it
    // The build stores lower case as capitals and refuses colour codes: such a record does
    // not come back as it was, by design.
    const auto changed = [](char c) {
      return (c >= 'a' && c <= 'z') || lintel::CodeColour(c) >= 0;
    };
    if (std::any_of(r.bytes.begin(), r.bytes.end(), changed)) return 0;
    records.push_back(r);
  }
  const std::string source = curalex::FormatSource(records);
  const curalex::ParsedSource dumped = curalex::ParseSource(source);
  fuzz::Expect(dumped.problems.empty(), "the dumped source does not build", source);
  SameRecords(records, dumped.records, source);
  return 0;
}
