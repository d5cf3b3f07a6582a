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
// A descriptor that turns readable when one of those signals arrives, so that a wait that
// began just before the signal still ends at once (-1 before InstallSignalHandlers).
int SignalWakeFd();
// Empties that descriptor after a wait (the signal itself stays noted).
void DrainSignalWake();

}  // namespace platform
