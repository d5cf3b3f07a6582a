// curalex-db init: the door directory, the starter files copied, the database built.
#include "curalex/door_directory.h"

#include <algorithm>
#include <cstring>
#include <system_error>

#include "curalex/database_source.h"

namespace curalex {

namespace {
// A door directory is prepared in stages: the folder and its mode, the starter files, then the
// record file built from the source in that folder. Every stage writes to one report, and a stage
// with problems ends the run before the next begins. Files already present are kept, so a second
// run after a failure adds only what is still absent. StarterDataFolder finds the folder to copy
// from by its position relative to the tool.
constexpr const char* kSource = "illnesses.txt";
constexpr const char* kRecordFile = "curalex.dat";
// Adds up to octal 2775: 2000 for set-group-id, 700 for the owner, 070 for the group, and 5 for
// others to read and enter.
constexpr auto kFolderMode = std::filesystem::perms::set_gid | std::filesystem::perms::owner_all |
                             std::filesystem::perms::group_all |
                             std::filesystem::perms::others_read |
                             std::filesystem::perms::others_exec;

// Not what a door of the source tree's data/ made there: the record file and what is built
// beside it (curalex.*), the log, hidden and temporary files.
bool IsStarterFile(const std::string& name) {
  // Lowered so that CURALEX.DAT is left out like curalex.dat. Only A to Z are changed, whatever
  // the locale.
  std::string lower;
  for (char c : name) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return lower.rfind("curalex.", 0) != 0 && lower != "lintel.err" && lower[0] != '.' &&
         lower.back() != '~';
}
}  // namespace

std::optional<std::filesystem::path> StarterDataFolder(const std::filesystem::path& exe) {
  const std::filesystem::path bin = exe.parent_path();
  for (const std::filesystem::path& candidate :
       {bin / ".." / "share" / "curalex", bin / ".." / "data"}) {
    // With an error code the test does not throw; a candidate that cannot be examined counts as
    // not found and the next one is tried.
    std::error_code ec;
    if (std::filesystem::is_regular_file(candidate / kSource, ec))
      return candidate.lexically_normal();
  }
  return std::nullopt;
}

DoorDirectoryReport InitDoorDirectory(platform::FileSystem& files,
                                      const std::filesystem::path& starter,
                                      const std::filesystem::path& dir) {
  DoorDirectoryReport report;
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // The mode is set separately because the process's umask can narrow it at creation. It is
  // applied to an existing dir as well, but not to the parents.
  if (!ec) std::filesystem::permissions(dir, kFolderMode, ec);
  if (ec) {
    report.problems.push_back(dir.string() + ": " + ec.message());
    return report;
  }
  report.done.push_back(dir.string() + ": the door directory (mode 2775)");

  std::vector<std::filesystem::path> starters;
  for (const auto& entry : std::filesystem::directory_iterator(starter, ec))
    if (entry.is_regular_file() && IsStarterFile(entry.path().filename().string()))
      starters.push_back(entry.path());
  // If the folder cannot be opened, the loop above runs zero times and the reason is left in ec,
  // so it has to be read before the next call reuses ec.
  if (ec) {
    report.problems.push_back(starter.string() + ": " + ec.message());
    return report;
  }
  // Directory order is unspecified; sorting makes the report come out the same each time.
  std::sort(starters.begin(), starters.end());
  for (const std::filesystem::path& from : starters) {
    const std::filesystem::path to = dir / from.filename();
    if (std::filesystem::exists(to, ec)) {
      report.done.push_back(to.string() + ": kept as it was");
      continue;
    }
    try {
      files.Replace(to, files.ReadWhole(from));
      report.done.push_back(to.string() + ": copied from " + from.string());
    } catch (const platform::FileError& e) {
      report.problems.push_back(e.path.string() + ": " + std::strerror(e.error));
    }
  }
  // A failed copy does not stop the other copies, but it does stop the build, whose source may be
  // the file that failed.
  if (!report.problems.empty()) return report;

  const std::filesystem::path dat = dir / kRecordFile;
  if (std::filesystem::exists(dat, ec)) {
    report.done.push_back(dat.string() + ": kept as it was (curalex-db build replaces it)");
    return report;
  }
  // Builds from the source in dir, which may be the user's own kept file and not the starter's.
  report.problems = BuildDatabase(files, (dir / kSource).string(), dat.string());
  if (report.problems.empty())
    report.done.push_back(dat.string() + ": built from " + (dir / kSource).string());
  return report;
}

}  // namespace curalex
