// Telling the sysop (and the caller) why start-up failed: LINTEL.ERR, standard error and a
// one-line notice on the caller's connection.
#include <cstring>

#include "lintel/door.h"
#include "lintel/text.h"

namespace lintel {

namespace {
constexpr std::string_view kNotice =
    "This door is not set up correctly; please tell the sysop.\r\n";
}  // namespace

void Door::LogForSysop(const std::vector<std::string>& lines) {
  AppendToErrorLog(lines);
  for (const std::string& line : lines) reporter().Problem(line);
}

void Door::SetUpWarning(const std::string& message, const std::string& path,
                        const std::string& reason) {
  std::vector<std::string> lines = {"Lintel: SETUP ON " + time_.DateText() + " AT " +
                                    time_.TimeText() + "  " + message};
  if (!path.empty()) lines.push_back("  " + path + ": " + reason);
  LogForSysop(lines);
}

void Door::SetUpFailure(const std::string& message, const std::string& path,
                        const std::string& reason) {
  NoticeToCaller();
  SetUpWarning(message, path, reason);
}

void Door::EndFailedSetUp() {
  end_code_ = exit_code::kSetupFailed;
  EndProgram();
}

void Door::NoticeToCaller() {
  if (notice_sent_ || command_line_.check || !command_line_.HandsOverCaller()) return;
  notice_sent_ = true;
  if (port_.IsOpen()) {
    port_.Send(kNotice);
    return;
  }
  std::unique_ptr<platform::Transport> line = p_.transports.Open(platform::LineKind::HandedOver, 0);
  if (line) line->Send(kNotice);
}

std::string Door::DropFileReason(int err) {
  std::string reason = std::strerror(err);
  for (const std::string& name : empty_placeholders_)
    reason += " (%" + name + "% was empty" +
              (name == "PCBNODE" || name == "WCNODEID" ? ": give /NODE= or set " + name : "") + ")";
  return reason;
}

}  // namespace lintel
