// The sysop's log: LINTEL.ERR, standard error and standard output.
#include "lintel/door/sysop_log.h"

#include <cerrno>
#include <cstring>

namespace lintel {

namespace {
// Turns batches of lines into one append to LINTEL.ERR and passes the sysop's share on to the
// reporter. SetUpProblem builds its lines and hands them to ForSysop, which calls Append before it
// reports, so a refused log is announced ahead of the lines themselves. Refusal words the errno
// value that the failed append carried.
std::string Refusal(int error) {
  switch (error) {
    case ELOOP:
      return "it is a symbolic link";
    case ENXIO:
    case EINVAL:
      return "it is not a plain file";
    case EMLINK:
      return "it has more than one name";
    case EPERM:
      return "it belongs to another user";
    default:
      return std::strerror(error);
  }
}
}  // namespace

// A null reporter binds reporter_ to silent_, which is declared before it and so already built; no
// method has to test for null.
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
  const std::filesystem::path path = files_.Resolve(work_dir_, "LINTEL.ERR");
  try {
    files_.Append(path, bytes);
  } catch (const platform::FileError& e) {
    // The flag is never reset, so later failures stay silent, though each call still tries to
    // append.
    if (refusal_told_) return;
    refusal_told_ = true;
    reporter_.Problem("Lintel: " + path.string() + " is not written: " + Refusal(e.error));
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
