// Signal handling. A handler can only reach state that lives at namespace scope, so this file
// holds the door's only process-wide variables; everything else is owned by objects.
#include "platform/signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <initializer_list>

namespace platform {

namespace {
volatile sig_atomic_t g_pending = 0;
volatile sig_atomic_t g_hung_up = 0;
int g_wake[2] = {-1, -1};  // written by the handler, read by no one: it only wakes polls

// Only notes the signal: ending the call is the door's job, and it must not be cut short by
// a second signal while it writes the drop file back.
void OnSignal(int sig) {
  if (g_pending == 0) g_pending = sig;
  if (sig == SIGHUP) g_hung_up = 1;
  if (g_wake[1] >= 0) {
    const int saved = errno;
    ssize_t n = write(g_wake[1], "!", 1);
    (void)n;
    errno = saved;
  }
}
}  // namespace

void InstallSignalHandlers() {
  if (g_wake[0] < 0 && pipe2(g_wake, O_NONBLOCK | O_CLOEXEC) != 0) g_wake[0] = g_wake[1] = -1;
  signal(SIGPIPE, SIG_IGN);
  struct sigaction sa {};
  sa.sa_handler = OnSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;  // no SA_RESTART: a blocked wait returns at once to look at the signal
  for (int sig : {SIGHUP, SIGINT, SIGTERM, SIGQUIT}) sigaction(sig, &sa, nullptr);
}

int PendingSignal() { return g_pending; }

bool HungUp() { return g_hung_up != 0; }

int SignalWakeFd() { return g_wake[0]; }

void DrainSignalWake() {
  char buffer[64];
  while (g_wake[0] >= 0 && read(g_wake[0], buffer, sizeof buffer) > 0) {
  }
}

}  // namespace platform
