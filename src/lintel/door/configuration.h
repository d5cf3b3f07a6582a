// The door's configuration: the four-line configuration file, the drop file's path with the
// environment's placeholders filled, and the values a local call starts with.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "lintel/call/time_account.h"
#include "lintel/caller.h"
#include "lintel/door/command_line.h"
#include "platform/environment.h"
#include "platform/file_system.h"

namespace lintel {

// The configuration file, a text file of at least four lines:
//   1  the drop file's path, with placeholders (%PCBDRIVE%, %PCBDIR%, %PCBNODE%, %WCNODEID%)
//   2  the BBS's name
//   3  the sysop's first name
//   4  the sysop's last name
// and, for GTUSER.BBS only, the port (5) and the node (6), which that format's reader takes.
class Configuration {
 public:
  // work_dir: where relative paths start, held by reference (the platform's).
  Configuration(platform::FileSystem& files, const std::filesystem::path& work_dir,
                const platform::Environment& env, const CommandLine& command_line, Caller& s);

  // Reads the configuration file `path` (as the command line names it) into DropFilePath
  // (line 1, or /DROP= when given, placeholders filled), BbsName and the sysop's names, and
  // returns all its lines. A file that cannot be read throws the file system's FileError, one
  // of fewer than four lines a RuntimeFailure (Input Past End) naming the file and what it
  // lacks.
  std::vector<std::string> Read(const std::string& path);
  // The path trimmed and upper-cased, each placeholder replaced wherever it stands by its
  // variable, the node ones by /NODE= when the BBS gives it; those left empty are kept for
  // DropFileReason.
  std::string SubstitutePlaceholders(const std::string& line);
  // The caller's record of a local call, which reads no drop file: the sysop is the caller.
  void SetLocalValues(const TimeAccount& time);
  // Why the drop file cannot be read: the system's text for err, then each placeholder that
  // was left empty (the usual reason for a path that names nothing).
  std::string DropFileReason(int err) const;

 private:
  platform::FileSystem& files_;
  const std::filesystem::path& work_dir_;
  const platform::Environment& env_;
  const CommandLine& command_line_;
  Caller& s_;
  std::vector<std::string> empty_placeholders_;  // the variables' names, without the %s
};

}  // namespace lintel
