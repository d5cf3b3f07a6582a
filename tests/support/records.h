// Small illness-record fixtures.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "curalex/illness_record.h"

namespace fakes {

curalex::IllnessRecord MakeRecord(const std::string& name,
                                  const std::vector<std::string>& symptoms = {},
                                  const std::vector<std::string>& definition = {});
void WriteRecords(const std::filesystem::path& path,
                  const std::vector<curalex::IllnessRecord>& records);
std::vector<curalex::IllnessRecord> ReadRecords(const std::filesystem::path& path);
// The names of the records a feature showed the caller, in order ("Illness: " and the name).
std::vector<std::string> ShownIllnesses(const std::string& sent);

}  // namespace fakes
