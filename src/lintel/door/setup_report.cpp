// Telling the sysop (and the caller) why start-up failed: the sysop's log and a one-line
// notice on the caller's connection.
#include "lintel/call/call_phase.h"
#include "lintel/caller.h"
#include "lintel/door.h"
#include "lintel/door/caller_line.h"
#include "lintel/door/command_line.h"
#include "lintel/door/sysop_log.h"
#include "lintel/serial/serial_port.h"
#include "platform/platform.h"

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
  if (notice_sent_ || command_line_.check) return;
  if (port_.IsOpen()) {
    notice_sent_ = true;
    port_.Send(kNotice);
    return;
  }
  // Before the drop file is read, the line the command line names; a bare command line is a
  // BBS's stdio door. Never a descriptor that did not check out (standard error, or one the
  // door opened itself).
  CallerLine line = line_;
  if (!line.Named()) {
    CommandLine cl = command_line_;
    cl.fossil = cl.fossil || cl.no_arguments;
    line = FindCallerLine(cl, CommFdSetting(), s_, s_.DropFilePath, p_.inherited_fds);
  }
  if (!line.Named() || !line.problem.empty()) return;
  notice_sent_ = true;
  std::unique_ptr<platform::Transport> open =
      line.where == CallerLine::Where::Handle
          ? p_.transports.Open(platform::LineKind::Descriptor, line.fd)
          : p_.transports.Open(platform::LineKind::HandedOver, 0);
  if (open) open->Send(kNotice);
}

}  // namespace lintel
