// Signals: the one place where the operating system forces process-wide state on us.
#pragma once

#include <string>

namespace platform {

// Installs the handlers: SIGPIPE ignored; SIGHUP, SIGINT and SIGTERM noted so the door can end
// in order. A second SIGINT or SIGTERM restores the terminal and ends the process at once.
void InstallSignalHandlers();
// The first of SIGHUP, SIGINT or SIGTERM received, or 0.
int PendingSignal();
// What to write and which termios to put back if the process must end from a signal handler.
void SetEmergencyRestore(int fd, const void* termios_state, const std::string& bytes);
void ClearEmergencyRestore();

}  // namespace platform
