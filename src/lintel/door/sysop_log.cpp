// The sysop's log: LINTEL.ERR, standard error and standard output.
#include "lintel/door/sysop_log.h"

namespace lintel {

SysopLog::SysopLog(platform::FileSystem& files, const std::filesystem::path& work_dir,
                   platform::SetupReporter* reporter, const TimeAccount& time, bool creates_files)
    : files_(files),
      work_dir_(work_dir),
      reporter_(reporter ? *reporter : silent_),
      time_(time),
      creates_files_(creates_files) {}

void SysopLog::Append(const std::vector<std::string>& lines) {
  if (!creates_files_) return;
  // A failure while the log is written is not caught again: the log is best effort.
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  try {
    files_.Append(files_.Resolve(work_dir_, "LINTEL.ERR"), bytes);
  } catch (const platform::FileError&) {
  }
}

void SysopLog::ForSysop(const std::vector<std::string>& lines) {
  Append(lines);
  for (const std::string& line : lines) reporter_.Problem(line);
}

void SysopLog::SetUpProblem(const std::string& message, const std::string& path,
                            const std::string& reason) {
  std::vector<std::string> lines = {"Lintel: SETUP ON " + time_.DateText() + " AT " +
                                    time_.TimeText() + "  " + message};
  if (!path.empty()) lines.push_back("  " + path + ": " + reason);
  ForSysop(lines);
}

}  // namespace lintel
