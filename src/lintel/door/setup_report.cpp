// Telling the sysop (and the caller) why start-up failed: the sysop's log and a one-line
// notice on the caller's connection.
#include "lintel/door.h"

namespace lintel {

namespace {
constexpr std::string_view kNotice =
    "This door is not set up correctly; please tell the sysop.\r\n";
}  // namespace

void Door::SetUpWarning(const std::string& message, const std::string& path,
                        const std::string& reason) {
  log_.SetUpProblem(message, path, reason);
}

void Door::SetUpFailure(const std::string& message, const std::string& path,
                        const std::string& reason) {
  NoticeToCaller();
  SetUpWarning(message, path, reason);
}

void Door::EndFailedSetUp() {
  phase_.SetEndCode(exit_code::kSetupFailed);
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

}  // namespace lintel
