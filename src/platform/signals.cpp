// Signal handling. A handler can only reach state that lives at namespace scope, so this file
// holds the door's only process-wide variables; everything else is owned by objects.
#include "platform/signals.h"

#include <signal.h>

#include <initializer_list>

namespace platform {

namespace {
volatile sig_atomic_t g_pending = 0;
volatile sig_atomic_t g_hung_up = 0;

// Only notes the signal: ending the call is the door's job, and it must not be cut short by
// a second signal while it writes the drop file back.
void OnSignal(int sig) {
  if (g_pending == 0) g_pending = sig;
  if (sig == SIGHUP) g_hung_up = 1;
}
}  // namespace

void InstallSignalHandlers() {
  signal(SIGPIPE, SIG_IGN);
  struct sigaction sa {};
  sa.sa_handler = OnSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;  // no SA_RESTART: a blocked wait returns at once to look at the signal
  for (int sig : {SIGHUP, SIGINT, SIGTERM, SIGQUIT}) sigaction(sig, &sa, nullptr);
}

int PendingSignal() { return g_pending; }

bool HungUp() { return g_hung_up != 0; }

}  // namespace platform
