// Putting a newly built record file in place of curalex.dat while doors may be running on it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace curalex {

// Replaces the record file at dat with bytes (whole records) under the exclusive lock the
// door's editor takes, in one rename: a running node reads the old file or the new one,
// never a mix. A file that holds records bytes does not (the editor's additions and edits)
// is left as it is unless replace_edited; so is a file where no new file can be made beside
// it (it is never rewritten in place). Returns the problems; empty when the file was replaced.
std::vector<std::string> ReplaceRecordFile(platform::FileSystem& files,
                                           const std::filesystem::path& dat,
                                           const std::string& bytes, bool replace_edited);

}  // namespace curalex
