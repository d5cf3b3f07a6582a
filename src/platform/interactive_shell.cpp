// Starting, watching and hanging up the sysop's shell.
#include "platform/interactive_shell.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <initializer_list>

namespace platform {

namespace {
// Makes the process group the terminal's foreground. A process outside the foreground that
// does this is sent SIGTTOU, which would stop the door: it is blocked meanwhile.
void GiveForeground(int terminal, pid_t group) {
  sigset_t ttou, old;
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  sigprocmask(SIG_BLOCK, &ttou, &old);
  tcsetpgrp(terminal, group);
  sigprocmask(SIG_SETMASK, &old, nullptr);
}

// In the child: the shell gets the sysop's terminal and nothing else of the door's.
[[noreturn]] void ExecShell(int terminal) {
  setpgid(0, 0);
  GiveForeground(terminal, getpid());
  for (int sig : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE, SIGTSTP, SIGTTIN, SIGTTOU, SIGCHLD})
    signal(sig, SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  for (int fd = 0; fd <= 2; ++fd)
    if (dup2(terminal, fd) < 0) _exit(126);
  // Whatever else is open (the caller's connection above all) stays with the door.
  syscall(SYS_close_range, 3u, ~0u, 0u);
  const char* shell = std::getenv("SHELL");
  if (!shell || !*shell) shell = "/bin/sh";
  execl(shell, shell, static_cast<char*>(nullptr));
  _exit(127);
}
}  // namespace

InteractiveShell::~InteractiveShell() {
  if (pid_ > 0) HangUp();
}

bool InteractiveShell::Start() {
  if (terminal_ < 0 || pid_ > 0) return false;
  hand_over_(false);
  // The shell reads and writes the terminal blocking; the door's own description of it is
  // non-blocking, so its flags are put back when the door takes the terminal again.
  terminal_flags_ = fcntl(terminal_, F_GETFL);
  if (terminal_flags_ >= 0) fcntl(terminal_, F_SETFL, terminal_flags_ & ~O_NONBLOCK);
  const pid_t pid = fork();
  if (pid == 0) ExecShell(terminal_);
  if (pid < 0) {
    TakeTerminalBack();
    return false;
  }
  pid_ = pid;
  setpgid(pid_, pid_);  // both sides set it, so neither races the other
  GiveForeground(terminal_, pid_);
  pidfd_ = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
  return true;
}

bool InteractiveShell::Running() {
  if (pid_ <= 0) return false;
  int status = 0;
  const pid_t r = waitpid(pid_, &status, WNOHANG);
  if (r == 0 || (r < 0 && errno == EINTR)) return true;
  TakeTerminalBack();
  return false;
}

void InteractiveShell::HangUp() {
  if (pid_ <= 0) return;
  kill(-pid_, SIGHUP);
  kill(-pid_, SIGCONT);
  // A shell that ignores the hang-up gets two seconds, then is killed.
  for (int i = 0; i < 40; ++i) {
    if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
      TakeTerminalBack();
      return;
    }
    poll(nullptr, 0, 50);
  }
  kill(-pid_, SIGKILL);
  while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
  }
  TakeTerminalBack();
}

void InteractiveShell::TakeTerminalBack() {
  pid_ = -1;
  if (pidfd_ >= 0) close(pidfd_);
  pidfd_ = -1;
  GiveForeground(terminal_, getpgrp());
  if (terminal_flags_ >= 0) fcntl(terminal_, F_SETFL, terminal_flags_);
  hand_over_(true);
}

}  // namespace platform
