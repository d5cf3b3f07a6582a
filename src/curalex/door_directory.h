// A new door directory made from the starter data: what `curalex-db init DIR` does.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace curalex {

// Where the starter data of the tool at exe is: PREFIX/share/curalex for PREFIX/bin/curalex-db
// (installed, or a package unpacked anywhere), else data/ of the source tree for the tool
// in build/. Nothing when neither holds the database source.
std::optional<std::filesystem::path> StarterDataFolder(const std::filesystem::path& exe);

struct DoorDirectoryReport {
  std::vector<std::string> done;      // what was made or kept, a line each
  std::vector<std::string> problems;  // empty when the directory is ready
};

// Makes dir (and the folders above it) with mode 2775: group-writable for the BBS's user,
// and the files the nodes create there keep the folder's group. Copies every file of starter
// that dir does not hold yet (the title screens, the database source, the data files), then
// builds curalex.dat from the copied source as `curalex-db build` does, unless dir holds one
// already. A file already there is kept as it is.
DoorDirectoryReport InitDoorDirectory(platform::FileSystem& files,
                                      const std::filesystem::path& starter,
                                      const std::filesystem::path& dir);

}  // namespace curalex
