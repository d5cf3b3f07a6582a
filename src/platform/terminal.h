// The sysop's real terminal: raw mode while the door runs, put back on every way out.
#pragma once

#include <termios.h>

#include <string>

namespace platform {

class Terminal {
 public:
  // Takes the terminal at fd (a tty) into raw mode and the alternate screen. Writes to it
  // never block: a terminal that stops reading must not stop the door.
  explicit Terminal(int fd);
  ~Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  int Fd() const { return fd_; }
  // Normal mode for the interactive shell (false), raw mode again afterwards (true).
  void SetRaw(bool raw);
  bool Size(int& rows, int& columns) const;
  // Writes bytes, waiting at most wait_ms for a terminal that does not take them; false when
  // not everything could be written.
  bool Write(const std::string& bytes, int wait_ms = 1000) const;
  // True when the terminal takes bytes now.
  bool Writable() const;

 private:
  int fd_;
  int flags_ = -1;
  struct termios saved_ {};
  bool raw_ = false;
};

}  // namespace platform
