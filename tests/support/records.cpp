// Illness-record fixtures.
#include "support/records.h"

#include "support/door_harness.h"

namespace fakes {

// Makes illness records, stores them back to back with no header or separator, loads them again,
// and picks the shown names out of what the door sent. WriteRecords and ReadRecords must agree on
// that layout.
curalex::IllnessRecord MakeRecord(const std::string& name, const std::vector<std::string>& symptoms,
                                  const std::vector<std::string>& definition) {
  curalex::IllnessRecord r;
  r.Blank();
  r.Set(curalex::IllnessRecord::kIllnessName, name);
  // Record lines are numbered from 1, the vector from 0.
  for (size_t k = 0; k < symptoms.size(); ++k)
    r.SetLine(curalex::IllnessRecord::kSymptoms, k + 1, symptoms[k]);
  for (size_t k = 0; k < definition.size(); ++k)
    r.SetLine(curalex::IllnessRecord::kDefinition, k + 1, definition[k]);
  return r;
}

void WriteRecords(const std::filesystem::path& path,
                  const std::vector<curalex::IllnessRecord>& records) {
  std::string bytes;
  for (const auto& r : records) bytes.append(r.bytes.data(), r.bytes.size());
  WriteFile(path, bytes);
}

std::vector<curalex::IllnessRecord> ReadRecords(const std::filesystem::path& path) {
  std::string bytes = ReadFile(path);
  std::vector<curalex::IllnessRecord> out;
  // Only whole records are read; a shorter tail is dropped without an error.
  for (size_t at = 0; at + curalex::IllnessRecord::kSize <= bytes.size();
       at += curalex::IllnessRecord::kSize) {
    curalex::IllnessRecord r;
    std::copy_n(bytes.data() + at, curalex::IllnessRecord::kSize, r.bytes.data());
    out.push_back(r);
  }
  return out;
}

std::vector<std::string> ShownIllnesses(const std::string& sent) {
  std::vector<std::string> names;
  for (size_t at = sent.find("Illness: "); at != std::string::npos;
       at = sent.find("Illness: ", at + 1)) {
    // The label is 9 characters long; the 50 after it are taken as the name and its padding.
    std::string name = sent.substr(at + 9, 50);
    // With nothing but spaces, npos + 1 wraps to 0 and the name is empty.
    names.push_back(name.substr(0, name.find_last_not_of(' ') + 1));
  }
  return names;
}

}  // namespace fakes
