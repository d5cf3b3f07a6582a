// The built door as a child process: on pipes (a BBS's "stdio" door) or inside a pty.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace e2e {

// A user to run as (a BBS that runs its doors as another user): uid and gid, -1 for ours.
struct RunAs {
  int uid = -1, gid = -1;
};

// A TCP listener on a free loopback port, as a BBS that waits for its door listens.
class LoopbackListener {
 public:
  LoopbackListener();
  ~LoopbackListener();
  LoopbackListener(const LoopbackListener&) = delete;
  LoopbackListener& operator=(const LoopbackListener&) = delete;
  int port() const { return port_; }  // 0 when it could not listen
  // The next connection (close-on-exec), or -1 when none came within limit_ms.
  int Accept(int limit_ms = 10'000);

 private:
  int fd_ = -1;
  int port_ = 0;
};

// A connected pair of TCP sockets over loopback: [0] the door's end, [1] the caller's.
bool TcpPair(int pair[2]);

class Child {
 public:
  // Pipes: the caller on standard I/O and no terminal; Pty: one pty for everything;
  // PipesAndPty: the caller on standard I/O and the sysop at a pty (the controlling terminal);
  // Daemon: as Pipes, with standard error on a pipe of its own, as a BBS daemon logs it;
  // Tcp: the caller on a TCP connection over loopback as standard I/O, no terminal.
  enum class Kind { Pipes, Pty, PipesAndPty, Daemon, Tcp };
  using User = RunAs;
  // in_child runs in the child before the program starts; false ends the child with 125.
  // user: whom the door runs as.
  Child(Kind kind, const std::string& dir, const std::vector<std::string>& args,
        const std::vector<std::string>& env = {}, int rows = 25, int columns = 80,
        const std::function<bool()>& in_child = nullptr, User user = {});
  ~Child();
  // Reads until text has appeared in the output (true) or the time is up (false).
  bool WaitFor(const std::string& text, std::chrono::milliseconds limit = std::chrono::seconds(20));
  // The same for what `seen` says of the output so far.
  bool WaitUntil(const std::function<bool(const std::string& output)>& seen,
                 std::chrono::milliseconds limit = std::chrono::seconds(20));
  void Send(const std::string& bytes);
  void CloseInput();
  // Closes the caller's end of the line (a pty's master, a socket), as a host does on a hang-up.
  void CloseLine();
  // From now on the caller is on fd (a socket the door connected to); the old line stays open,
  // as a host that keeps its pty open does, until the Child goes.
  void TakeLine(int fd);
  void Signal(int sig);
  // A new size for the pty's window.
  void Resize(int rows, int columns);
  // Waits for the exit; the exit code, or -1 when it did not end in time.
  int Wait(std::chrono::milliseconds limit = std::chrono::seconds(20));
  const std::string& output() const { return output_; }
  // What the child wrote on standard error (Daemon only).
  const std::string& error_output() const { return error_output_; }
  // The sysop's side of PipesAndPty.
  bool WaitForSysop(const std::string& text,
                    std::chrono::milliseconds limit = std::chrono::seconds(20));
  void SendSysop(const std::string& bytes);
  pid_t pid() const { return pid_; }
  void ClearOutput() { output_.clear(); }
  // Sends `pattern` over and over, as fast as the door takes it, for `length` or until
  // `stop` (checked between writes) says so, reading the door's output meanwhile; what the
  // door did not take is dropped. The bytes sent.
  size_t Flood(const std::string& pattern, std::chrono::milliseconds length,
               const std::function<bool()>& stop = nullptr);
  // The door's peak resident memory (VmHWM) in kB, or -1.
  long PeakMemoryKb() const;
  // From now on nothing is read from the door: a caller whose line has stalled.
  void StopReading();

 private:
  void ReadSome(int timeout_ms);
  pid_t pid_ = -1;
  int in_ = -1, out_ = -1;
  int sysop_ = -1;
  std::string output_, sysop_output_;
  bool reading_ = true;
  int err_ = -1;
  int kept_ = -1;  // the line TakeLine replaced
  std::string error_output_;
};

}  // namespace e2e
