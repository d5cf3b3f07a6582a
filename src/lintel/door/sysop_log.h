// The sysop's log: lines appended to LINTEL.ERR, the set-up's problems also on standard error,
// and what /CHECK understood on standard output.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "lintel/call/time_account.h"
#include "platform/file_system.h"
#include "platform/setup_reporter.h"

namespace lintel {

class SysopLog {
 public:
  // work_dir: where LINTEL.ERR is, held by reference (the platform's). reporter: standard
  // error and output, or nullptr for nowhere. creates_files: false under /CHECK, which reads
  // the set-up and writes nothing, LINTEL.ERR included.
  SysopLog(platform::FileSystem& files, const std::filesystem::path& work_dir,
           platform::SetupReporter* reporter, const TimeAccount& time, bool creates_files);
  SysopLog(const SysopLog&) = delete;  // the reporter may be its own silent one
  SysopLog& operator=(const SysopLog&) = delete;

  // Appends the lines to LINTEL.ERR, each ended by CR LF; a LINTEL.ERR that cannot be written
  // (or is refused: a link, a FIFO, another user's file) is told on standard error, once.
  void Append(const std::vector<std::string>& lines);
  // The lines in LINTEL.ERR and on standard error: what a sysop must know even when no
  // screen shows it.
  void ForSysop(const std::vector<std::string>& lines);
  // A start-up message, stamped with the date and time, and a second line naming the file and
  // the reason when path is given; logged as ForSysop.
  void SetUpProblem(const std::string& message, const std::string& path = {},
                    const std::string& reason = {});
  // One line of /CHECK's report, on standard output.
  void Result(const std::string& line) { reporter_.Result(line); }

 private:
  platform::FileSystem& files_;
  const std::filesystem::path& work_dir_;
  platform::SilentReporter silent_;
  platform::SetupReporter& reporter_;
  const TimeAccount& time_;
  bool creates_files_;
  bool refusal_told_ = false;
};

}  // namespace lintel
