// The sysop's real terminal: raw mode while the door runs, put back on every way out.
#pragma once

#include <termios.h>

#include <string>

namespace platform {

class Terminal {
 public:
  // Takes the terminal at fd (a tty) into raw mode and the alternate screen.
  explicit Terminal(int fd);
  ~Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  int Fd() const { return fd_; }
  // Normal mode for the interactive shell (false), raw mode again afterwards (true).
  void SetRaw(bool raw);
  bool Size(int& rows, int& columns) const;
  void Write(const std::string& bytes) const;

 private:
  int fd_;
  struct termios saved_ {};
  bool raw_ = false;
};

}  // namespace platform
