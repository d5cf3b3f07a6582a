// Signal handling. A handler can only reach state that lives at namespace scope, so this file
// holds the door's only process-wide variables; everything else is owned by objects.
#include "platform/signals.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>

namespace platform {

namespace {
volatile sig_atomic_t g_pending = 0;
struct EmergencyRestore {
  volatile sig_atomic_t armed = 0;
  int fd = -1;
  struct termios saved {};
  char bytes[64] = {};
  size_t length = 0;
};
EmergencyRestore g_restore;

void OnSignal(int sig) {
  if (g_pending == 0 || sig == SIGHUP) {
    if (g_pending == 0) g_pending = sig;
    return;
  }
  if (g_restore.armed) {
    ssize_t ignored = write(g_restore.fd, g_restore.bytes, g_restore.length);
    (void)ignored;
    tcsetattr(g_restore.fd, TCSANOW, &g_restore.saved);
  }
  signal(sig, SIG_DFL);
  raise(sig);
}
}  // namespace

void InstallSignalHandlers() {
  signal(SIGPIPE, SIG_IGN);
  struct sigaction sa {};
  sa.sa_handler = OnSignal;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGHUP, &sa, nullptr);
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
}

int PendingSignal() { return g_pending; }

void SetEmergencyRestore(int fd, const void* termios_state, const std::string& bytes) {
  g_restore.armed = 0;
  g_restore.fd = fd;
  std::memcpy(&g_restore.saved, termios_state, sizeof(struct termios));
  g_restore.length = std::min(bytes.size(), sizeof(g_restore.bytes));
  std::memcpy(g_restore.bytes, bytes.data(), g_restore.length);
  g_restore.armed = 1;
}

void ClearEmergencyRestore() { g_restore.armed = 0; }

}  // namespace platform
