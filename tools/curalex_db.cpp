// curalex-db: turns the readable illness source into curalex.dat and back, makes a door
// directory from the starter data, and lists the records whose review is overdue.
#include <cstdio>
#include <filesystem>
#include <string>

#include "curalex/database_source.h"
#include "curalex/door_directory.h"
#include "curalex/record_reviews.h"
#include "curalex/version.h"

namespace {
// Picks a subcommand from the argument count and the first word, and leaves the work to the
// curalex library. Init and main print what that library reports and turn it into an exit status:
// 0 for success, 1 when there are problems, 2 with the usage text for a command line that fits no
// form. The overdue command instead returns the status its library call gives.
constexpr const char* kUsage =
    "Usage: curalex-db build SOURCE.txt curalex.dat [--force]\n"
    "       curalex-db dump curalex.dat SOURCE.txt\n"
    "       curalex-db init DIR\n"
    "       curalex-db overdue curalex.dat [YYYY-MM-DD]\n"
    "       curalex-db --help | --version\n"
    "  build  checks the source and puts the record file it makes in place of curalex.dat\n"
    "         in one rename, under the lock the door's editor takes; it refuses a file that\n"
    "         holds records the source does not (the editor's) unless --force\n"
    "  dump   writes the records of curalex.dat as a source\n"
    "  init   makes DIR a door directory: the starter files copied, curalex.dat built\n"
    "  overdue  lists the records whose review is more than two years before the date\n"
    "         (today, UTC), or that have none, from curalex.ref beside curalex.dat\n";

int Init(const std::string& dir) {
  std::error_code ec;
  // With an error_code, read_symlink does not throw; on failure it gives an empty path, and that
  // is what StarterDataFolder then receives.
  const auto starter =
      curalex::StarterDataFolder(std::filesystem::read_symlink("/proc/self/exe", ec));
  if (!starter) {
    std::fprintf(stderr,
                 "curalex-db: the starter data (share/curalex) is not beside this program\n");
    return 1;
  }
  platform::RealFileSystem files;
  const curalex::DoorDirectoryReport report = curalex::InitDoorDirectory(files, *starter, dir);
  // Finished steps are printed even when others had problems, so a failed init still shows how far
  // it got.
  for (const std::string& line : report.done) std::printf("%s\n", line.c_str());
  for (const std::string& p : report.problems) std::fprintf(stderr, "%s\n", p.c_str());
  return report.problems.empty() ? 0 : 1;
}
}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "--help" || command == "--version") {
    // The temporary string from VersionText lives until the whole statement ends, so its c_str()
    // is still valid while fputs reads it.
    std::fputs(command == "--help" ? kUsage : curalex::VersionText("curalex-db").c_str(), stdout);
    return 0;
  }
  if (command == "init" && argc == 3) return Init(argv[2]);
  if (command == "overdue" && (argc == 3 || argc == 4)) {
    platform::RealFileSystem files;
    return curalex::ListOverdueReviews(files, argv[2], argc == 4 ? argv[3] : curalex::TodayUtc(),
                                       stdout, stderr);
  }
  // The flag counts only as the fifth argument of build; "dump A B --force" leaves this false and
  // falls into the usage branch below.
  const bool force = argc == 5 && std::string(argv[4]) == "--force" && command == "build";
  // An init or overdue with the wrong number of arguments ends up here too, as neither word is
  // build or dump.
  if ((argc != 4 && !force) || (command != "build" && command != "dump")) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  platform::RealFileSystem files;
  std::vector<std::string> notes;
  // The two commands take their paths in opposite order, input first: build reads the source, dump
  // reads the record file.
  std::vector<std::string> problems =
      command == "build" ? curalex::BuildDatabase(files, argv[2], argv[3], force, &notes)
                         : curalex::DumpDatabase(files, argv[2], argv[3]);
  // Notes share standard error with the problems but do not affect the exit status.
  for (const std::string& n : notes) std::fprintf(stderr, "%s\n", n.c_str());
  for (const std::string& p : problems) std::fprintf(stderr, "%s\n", p.c_str());
  return problems.empty() ? 0 : 1;
}
