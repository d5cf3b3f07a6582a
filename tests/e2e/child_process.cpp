// Spawning the door on pipes or in a pty and talking to it.
#include "e2e/child_process.h"

#include <fcntl.h>
#include <grp.h>
#include <netinet/in.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>

namespace e2e {

namespace {
// Every descriptor the parent makes is close-on-exec, so a child gets only what is put on its
// standard I/O, never the lines of the children started before it (one that held another's
// pipe open would keep that child from ever seeing its EOF).
bool CloseOnExecPipe(int fds[2]) { return pipe2(fds, O_CLOEXEC) == 0; }

// In the child: fd becomes `target`, which the program then inherits (dup2 clears the flag on
// the copy; a descriptor that already is `target` has its flag cleared).
void Onto(int fd, int target) {
  if (fd == target)
    fcntl(fd, F_SETFD, 0);
  else
    dup2(fd, target);
}

struct Pipes {
  int to_child[2] = {-1, -1}, from_child[2] = {-1, -1};
  bool Make() { return CloseOnExecPipe(to_child) && CloseOnExecPipe(from_child); }
  // In the child: the pipes become standard input and output.
  void AsStdio() {
    Onto(to_child[0], 0);
    Onto(from_child[1], 1);
    close(to_child[1]);
    close(from_child[0]);
  }
  // In the parent: the ends that talk to the child.
  void Keep(int& in, int& out) {
    close(to_child[0]);
    close(from_child[1]);
    in = to_child[1];
    out = from_child[0];
  }
};

}  // namespace

LoopbackListener::LoopbackListener() : fd_(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
  // The port stays zero, which lets the kernel pick a free one; getsockname then reads back which
  // it was. If a step fails, port_ is not set, and Accept and TcpPair take a port of 0 as failure.
  struct sockaddr_in a {};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof a;
  if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(fd_, 1) != 0 ||
      getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &length) != 0)
    return;
  port_ = ntohs(a.sin_port);
}

LoopbackListener::~LoopbackListener() {
  if (fd_ >= 0) close(fd_);
}

// Returns -1 when no connection comes within the limit. The accepted socket is close-on-exec.
int LoopbackListener::Accept(int limit_ms) {
  struct pollfd p {
    fd_, POLLIN, 0
  };
  if (port_ == 0 || poll(&p, 1, limit_ms) <= 0) return -1;
  return accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
}

bool TcpPair(int pair[2]) {
  LoopbackListener listener;
  struct sockaddr_in a {};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<uint16_t>(listener.port()));
  pair[1] = listener.port() != 0 ? socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0) : -1;
  const bool ok = pair[1] >= 0 && connect(pair[1], reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  pair[0] = ok ? listener.Accept() : -1;
  return ok && pair[0] >= 0;
}

namespace {

struct winsize Window(int rows, int columns) {
  struct winsize ws {};
  ws.ws_row = static_cast<unsigned short>(rows);
  ws.ws_col = static_cast<unsigned short>(columns);
  return ws;
}
}  // namespace

Child::Child(Kind kind, const std::string& dir, const std::vector<std::string>& args,
             const std::vector<std::string>& env, int rows, int columns,
             const std::function<bool()>& in_child, User user) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  auto exec = [&] {
    if (user.gid >= 0 && (setgroups(0, nullptr) != 0 || setgid(static_cast<gid_t>(user.gid)) != 0))
      _exit(125);
    if (user.uid >= 0 && setuid(static_cast<uid_t>(user.uid)) != 0) _exit(125);
    if (chdir(dir.c_str()) != 0) _exit(126);
    for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
    if (in_child && !in_child()) _exit(125);
    execv(argv[0], argv.data());
    _exit(127);
  };
  struct winsize ws = Window(rows, columns);
  if (kind == Kind::Pty) {
    int master = -1;
    pid_ = forkpty(&master, nullptr, nullptr, &ws);
    if (pid_ == 0) exec();
    // forkpty cannot open the master close-on-exec; it is set before the next child starts.
    if (master >= 0) fcntl(master, F_SETFD, FD_CLOEXEC);
    in_ = out_ = master;
    return;
  }
  if (kind == Kind::Tcp) {
    int pair[2];
    if (!TcpPair(pair)) return;
    pid_ = fork();
    if (pid_ == 0) {
      setsid();
      dup2(pair[0], 0);
      dup2(pair[0], 1);
      close(pair[0]);
      close(pair[1]);
      exec();
    }
    close(pair[0]);
    in_ = out_ = pair[1];
    return;
  }
  Pipes pipes;
  if (!pipes.Make()) return;
  int err[2] = {-1, -1};
  if (kind == Kind::Daemon && !CloseOnExecPipe(err)) return;
  // PipesAndPty: the pty is the controlling terminal; Pipes, Daemon: none at all.
  pid_ = kind == Kind::PipesAndPty ? forkpty(&sysop_, nullptr, nullptr, &ws) : fork();
  if (pid_ == 0) {
    if (kind != Kind::PipesAndPty) setsid();
    pipes.AsStdio();
    if (kind == Kind::Daemon) {
      Onto(err[1], 2);
      close(err[0]);
    }
    exec();
  }
  if (sysop_ >= 0) fcntl(sysop_, F_SETFD, FD_CLOEXEC);
  pipes.Keep(in_, out_);
  if (kind == Kind::Daemon) {
    close(err[1]);
    err_ = err[0];
  }
}

Child::~Child() {
  // A result of 0 means the child still runs; it is then killed and waited for, so no zombie
  // stays. After a successful Wait pid_ is -1 and this is skipped.
  if (pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (in_ >= 0) close(in_);
  if (out_ >= 0 && out_ != in_) close(out_);
  if (sysop_ >= 0) close(sysop_);
  if (err_ >= 0) close(err_);
  if (kept_ >= 0) close(kept_);
}

bool Child::WaitForSysop(const std::string& text, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  // Searches all that the sysop's screen has shown since the start, so text from an earlier step
  // matches at once.
  while (sysop_output_.find(text) == std::string::npos) {
    if (std::chrono::steady_clock::now() > end) return false;
    struct pollfd p {
      sysop_, POLLIN, 0
    };
    if (poll(&p, 1, 50) <= 0) continue;
    char buffer[4096];
    ssize_t n = read(sysop_, buffer, sizeof buffer);
    if (n > 0) sysop_output_.append(buffer, static_cast<size_t>(n));
  }
  return true;
}

void Child::SendSysop(const std::string& bytes) {
  ssize_t n = write(sysop_, bytes.data(), bytes.size());
  (void)n;
}

void Child::StopReading() {
  // A small pipe fills at once, so the door's next screen finds the line stalled.
  while (true) {
    // What is drained here is thrown away, not added to output_. The pipe must be emptied first,
    // because the kernel refuses to shrink it below what it still holds.
    struct pollfd p {
      out_, POLLIN, 0
    };
    if (poll(&p, 1, 0) <= 0) break;
    char buffer[4096];
    if (read(out_, buffer, sizeof buffer) <= 0) break;
  }
  fcntl(out_, F_SETPIPE_SZ, 4096);
  reading_ = false;
}

void Child::ReadSome(int timeout_ms) {
  if (!reading_) {
    // With no descriptors poll is just a sleep, so the waiting loops keep their pace while the
    // line is stalled.
    poll(nullptr, 0, timeout_ms);
    return;
  }
  struct pollfd p[2] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}};
  if (poll(p, err_ >= 0 ? 2 : 1, timeout_ms) <= 0) return;
  char buffer[4096];
  if (p[0].revents & POLLIN) {
    ssize_t n = read(out_, buffer, sizeof buffer);
    if (n > 0) output_.append(buffer, static_cast<size_t>(n));
  }
  if (err_ >= 0 && (p[1].revents & POLLIN)) {
    ssize_t n = read(err_, buffer, sizeof buffer);
    if (n > 0) error_output_.append(buffer, static_cast<size_t>(n));
  }
}

bool Child::WaitFor(const std::string& text, std::chrono::milliseconds limit) {
  return WaitUntil([&](const std::string& out) { return out.find(text) != std::string::npos; },
                   limit);
}

bool Child::WaitUntil(const std::function<bool(const std::string& output)>& seen,
                      std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  // The condition is checked before the clock, on all output so far, so what has already arrived
  // counts even with a limit of zero.
  while (!seen(output_)) {
    if (std::chrono::steady_clock::now() > end) return false;
    ReadSome(50);
  }
  return true;
}

void Child::Send(const std::string& bytes) {
  ssize_t n = write(in_, bytes.data(), bytes.size());
  (void)n;
}

size_t Child::Flood(const std::string& pattern, std::chrono::milliseconds length,
                    const std::function<bool()>& stop) {
  // The door may end in the middle: a write then fails instead of killing the test.
  signal(SIGPIPE, SIG_IGN);
  const int flags = fcntl(in_, F_GETFL);
  // A blocking write larger than the free room could hold the loop past its deadline; this way it
  // takes what fits.
  fcntl(in_, F_SETFL, flags | O_NONBLOCK);
  const auto end = std::chrono::steady_clock::now() + length;
  size_t sent = 0, at = 0;
  while (std::chrono::steady_clock::now() < end && !(stop && stop())) {
    struct pollfd p[2] = {{in_, POLLOUT, 0}, {out_, POLLIN, 0}};
    if (poll(p, in_ == out_ ? 1 : 2, 20) <= 0) continue;
    // Output is read during the flood, or a door blocked on a full line would stop taking input.
    // With one shared descriptor POLLIN is not asked for, so it tries a read each time.
    if ((p[0].revents | p[1].revents) & POLLIN || in_ == out_) ReadSome(0);
    if (!(p[0].revents & POLLOUT)) {
      if (p[0].revents & (POLLERR | POLLHUP)) break;
      continue;
    }
    // The chunk starts where the last write stopped, so partial writes leave the pattern unbroken.
    // With pattern abc and at 1 it is bcabca and so on; after 100 bytes at is 101 % 3 = 2, and c
    // comes next. The pattern must not be empty.
    std::string chunk;
    while (chunk.size() < 4096) chunk += pattern.substr(at) + pattern.substr(0, at);
    const ssize_t n = write(in_, chunk.data(), chunk.size());
    if (n < 0 && errno != EAGAIN) break;
    if (n > 0) {
      sent += static_cast<size_t>(n);
      at = (at + static_cast<size_t>(n)) % pattern.size();
    }
  }
  // Send expects a blocking descriptor again.
  fcntl(in_, F_SETFL, flags);
  return sent;
}

// Reads the kernel's peak resident size, so the child must still be there: after a successful Wait
// there is no such process entry and the result is -1.
long Child::PeakMemoryKb() const {
  std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  return -1;
}

void Child::Resize(int rows, int columns) {
  struct winsize ws = Window(rows, columns);
  // Takes effect for Kind::Pty, where out_ is the terminal's master and the kernel tells the
  // foreground program with SIGWINCH. The pty of PipesAndPty is sysop_ and keeps its size.
  ioctl(out_, TIOCSWINSZ, &ws);
}

void Child::Signal(int sig) {
  // The check matters: once the child is reaped pid_ is -1, and kill with -1 would signal every
  // process the test may reach.
  if (pid_ > 0) kill(pid_, sig);
}

void Child::CloseLine() {
  if (in_ >= 0) close(in_);
  if (out_ >= 0 && out_ != in_) close(out_);
  // poll skips negative descriptors, so Wait can still be called afterwards, and the destructor
  // does not close them again.
  in_ = out_ = -1;
}

void Child::TakeLine(int fd) {
  // The old line stays open until the destructor, so the door sees no hang-up on it while the test
  // talks over fd.
  kept_ = in_;
  if (out_ != in_ && out_ >= 0) close(out_);
  in_ = out_ = fd;
}

void Child::CloseInput() {
  // On a pty or socket the same descriptor carries the output, so nothing is closed there.
  if (in_ >= 0 && in_ != out_) {
    close(in_);
    in_ = -1;
  }
}

int Child::Wait(std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  for (;;) {
    // Reading between the checks lets a door with much left to write get it out and end.
    ReadSome(20);
    int status = 0;
    pid_t r = waitpid(pid_, &status, WNOHANG);
    if (r == pid_) {
      pid_ = -1;
      // Gathers what the door wrote just before it ended, in at most five short reads.
      for (int i = 0; i < 5; ++i) ReadSome(10);
      // A death by signal is given as 128 plus its number, so SIGKILL, 9, gives 137. A result of
      // -1 means the limit passed with the child not yet ended.
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    if (std::chrono::steady_clock::now() > end) return -1;
  }
}

}  // namespace e2e
