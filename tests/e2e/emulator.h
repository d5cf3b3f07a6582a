// Real terminal emulators for the end-to-end tests: a command run in a detached tmux or GNU
// screen session, typed at through the emulator, and libvterm in this process.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

struct VTerm;

namespace e2e {

// A command in a detached session of an 80 x 25 emulator. What the command writes is seen as
// the emulator takes it (tmux's pipe-pane, or a tee inside screen's window).
class Session {
 public:
  // Tmux is always UTF-8; Screen without -U runs under LANG=C (ISO-8859-1 cells), ScreenUtf8
  // with -U.
  enum class Emulator { Tmux, Screen, ScreenUtf8 };
  Session(Emulator emulator, const std::filesystem::path& dir, const std::string& command);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
  // Keys as the emulator's keyboard sends them: bytes typed, or tmux's key names (Enter, Up).
  void Type(const std::string& bytes);
  void Keys(const std::vector<std::string>& names);
  // What the command has written so far.
  std::string Output() const;
  bool WaitFor(const std::string& text, std::chrono::milliseconds limit = std::chrono::seconds(10),
               size_t from = 0) const;
  // The emulator's screen as text (tmux only).
  std::string Screen() const;

 private:
  std::string Run(const std::string& subcommand) const;
  Emulator emulator_;
  std::filesystem::path dir_, output_;
  std::string name_;
};

// A libvterm terminal of 80 x 25, UTF-8 or not, for a caller's side of the line.
class VtermCaller {
 public:
  VtermCaller(bool utf8);
  ~VtermCaller();
  VtermCaller(const VtermCaller&) = delete;
  VtermCaller& operator=(const VtermCaller&) = delete;
  // The terminal takes the door's bytes; what it answers is appended to `replies`.
  void Feed(const std::string& bytes, std::string& replies);

 private:
  VTerm* vt_;
  std::string* replies_ = nullptr;
};

}  // namespace e2e
