// Signals: the one place where the operating system forces process-wide state on us.
#pragma once

namespace platform {

// Installs the handlers: SIGPIPE ignored; SIGHUP, SIGINT, SIGTERM and SIGQUIT only noted, so
// the door ends in order through its write-back however many of them arrive and in whatever
// order (a BBS commonly sends SIGHUP, then SIGTERM, then SIGKILL).
void InstallSignalHandlers();
// The first of SIGHUP, SIGINT, SIGTERM or SIGQUIT received, or 0.
int PendingSignal();
// True once a SIGHUP has arrived, whatever came first: the line is gone.
bool HungUp();

}  // namespace platform
