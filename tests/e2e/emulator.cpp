// Driving tmux, GNU screen and libvterm.
#include "e2e/emulator.h"

#include <unistd.h>
#include <vterm.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

namespace e2e {

namespace {
// Single-quotes s as one shell word. A quote inside closes the string, adds an escaped quote and
// reopens it: it's becomes 'it'\''s'.
std::string Quoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Returns the command's standard output. The exit status is dropped, so a command that fails or
// cannot start looks like one that printed nothing.
std::string Capture(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
    pclose(p);
  }
  return out;
}
}  // namespace

Session::Session(Emulator emulator, const std::filesystem::path& dir, const std::string& command)
    : emulator_(emulator), dir_(dir), output_(dir / "emulator.out") {
  // Process id plus object address keeps the names of live sessions apart, also between test
  // processes running at once.
  name_ =
      "e2e" + std::to_string(getpid()) + "-" + std::to_string(reinterpret_cast<uintptr_t>(this));
  std::ofstream(output_).flush();
  if (emulator_ == Emulator::Tmux) {
    // The command starts once the pane's output is piped, so nothing of it is missed.
    const std::filesystem::path go = dir / "emulator.go";
    // The pane's shell polls for the go file, then exec replaces it with the command.
    const std::string wait = "while [ ! -e " + Quoted(go.string()) + " ]; do sleep 0.02; done; ";
    Run("new-session -d -s " + name_ + " -x 80 -y 25 " + Quoted(wait + "exec " + command));
    // Quoted twice: the inner layer is for the shell in which tmux runs cat, the outer one for the
    // shell popen starts.
    Run("pipe-pane -o -t " + name_ + " " + Quoted("cat >> " + Quoted(output_.string())));
    // Creating the file releases the waiting pane, so this must come after pipe-pane.
    std::ofstream(go).flush();
    return;
  }
  const std::filesystem::path screendir = dir / "screens";
  std::filesystem::create_directory(screendir);
  // GNU screen refuses a socket directory that is open to other users.
  std::filesystem::permissions(screendir, std::filesystem::perms::owner_all);
  const std::string inner = command + " | tee -a " + Quoted(output_.string());
  const std::string locale = emulator_ == Emulator::Screen ? "LANG=C LC_ALL=C " : "";
  std::system(("SCREENDIR=" + Quoted(screendir.string()) + " " + locale + "screen " +
               (emulator_ == Emulator::ScreenUtf8 ? "-U " : "") + "-dmS " + name_ + " sh -c " +
               Quoted(inner))
                  .c_str());
}

// kill-server ends only this session's tmux, because Run() addresses a server on a socket of its
// own in dir_.
Session::~Session() {
  if (emulator_ == Emulator::Tmux) {
    Run("kill-server");
  } else {
    Run("quit");
  }
}

// With tmux, -f /dev/null keeps the user's own configuration out of the test. Error messages are
// discarded in both branches.
std::string Session::Run(const std::string& subcommand) const {
  if (emulator_ == Emulator::Tmux)
    return Capture("tmux -S " + Quoted((dir_ / "tmux.sock").string()) + " -f /dev/null " +
                   subcommand + " 2>/dev/null");
  return Capture("SCREENDIR=" + Quoted((dir_ / "screens").string()) + " screen -S " + name_ +
                 " -X " + subcommand + " 2>/dev/null");
}

void Session::Type(const std::string& bytes) {
  if (emulator_ != Emulator::Tmux) {
    Run("stuff " + Quoted(bytes));
    return;
  }
  std::string hex;
  char two[4];
  // Unsigned, so that a byte above 7f is not widened to a negative number; "\rA" becomes " 0d 41"
  // for send-keys -H.
  for (unsigned char c : bytes) {
    std::snprintf(two, sizeof two, "%02x", c);
    hex += std::string(" ") + two;
  }
  Run("send-keys -t " + name_ + " -H" + hex);
}

// The names go to the shell unquoted, and send-keys is a tmux command, so this is for tmux
// sessions and plain key names.
void Session::Keys(const std::vector<std::string>& names) {
  std::string list;
  for (const std::string& n : names) list += " " + n;
  Run("send-keys -t " + name_ + list);
}

std::string Session::Output() const {
  std::ifstream in(output_, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Rereads the whole output file about every 20 ms. The text is looked for before the clock, so
// even a zero limit gets one look. Passing an earlier output length as from skips matches already
// seen.
bool Session::WaitFor(const std::string& text, std::chrono::milliseconds limit, size_t from) const {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (Output().find(text, from) == std::string::npos) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

std::string Session::Screen() const { return Run("capture-pane -p -t " + name_); }

VtermCaller::VtermCaller(bool utf8) : vt_(vterm_new(25, 80)) {
  vterm_set_utf8(vt_, utf8 ? 1 : 0);
  // libvterm keeps this pointer for its callback, so the object must stay at one address.
  vterm_output_set_callback(
      vt_,
      [](const char* bytes, size_t length, void* self) {
        auto* caller = static_cast<VtermCaller*>(self);
        // Answers produced outside Feed() have nowhere to go and are dropped.
        if (caller->replies_) caller->replies_->append(bytes, length);
      },
      this);
  // Obtaining the state layer makes libvterm interpret the input and answer requests; the reset
  // gives it a defined start.
  vterm_state_reset(vterm_obtain_state(vt_), 1);
}

VtermCaller::~VtermCaller() { vterm_free(vt_); }

// The callback runs inside vterm_input_write, so replies is borrowed only for the length of this
// call.
void VtermCaller::Feed(const std::string& bytes, std::string& replies) {
  replies_ = &replies;
  vterm_input_write(vt_, bytes.data(), bytes.size());
  replies_ = nullptr;
}

}  // namespace e2e
