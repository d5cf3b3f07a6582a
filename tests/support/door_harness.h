// A door on fakes in a temporary working directory, for scenario tests.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "lintel/call/call_phase.h"
#include "lintel/call/door_settings.h"
#include "lintel/call/time_account.h"
#include "lintel/caller.h"
#include "lintel/display/door_output.h"
#include "lintel/door.h"
#include "lintel/serial/serial_port.h"
#include "platform/fake/fakes.h"
#include "platform/platform.h"
#include "support/connected_call.h"

namespace fakes {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

void WriteFile(const std::filesystem::path& path, const std::string& bytes);
std::string ReadFile(const std::filesystem::path& path);

// The descriptor the harness gives for the BBS's end (no real descriptor: only the fake
// clock's waits see it).
constexpr int kParentGoneFd = 1 << 20;

struct DoorHarness : FakeServices {
  // The command line as one text, split at blanks into the program's arguments.
  explicit DoorHarness(const std::string& command_line = "DOOR.CFG");

  lintel::Caller& s() { return door.caller(); }
  lintel::DoorSettings& settings() { return door.settings(); }
  lintel::DoorCursor& cursor() { return door.output().cursor(); }
  // A caller on a handed-over connection, remote mode.
  void ConnectCaller(bool ansi = true, bool colour = true);
  // The sysop at the console in local mode (ANSI colour, like a local start).
  void LocalCaller();
  // Caller bytes arriving at virtual time `at`.
  void Caller(const std::string& bytes, int64_t at = 0);
  std::string TakeSent();
  std::filesystem::path Path(const std::string& name) const { return dir.path() / name; }
  void Write(const std::string& name, const std::string& bytes) const {
    WriteFile(Path(name), bytes);
  }
  std::string Read(const std::string& name) const { return ReadFile(Path(name)); }
  std::string Row(int row) const { return screen.RowText(row); }

  RecordingFileSystem files;
  TempDir dir;
  platform::Platform platform;
  lintel::Door door;
};

// The input most scenarios wait in: a line of up to 80 characters, echoed in light red after a
// dark grey prompt on light blue.
inline const lintel::InputOptions kLineInput{.max_length = 80,
                                             .echo_fg = lintel::Colour::LightRed,
                                             .prompt_fg = lintel::Colour::DarkGrey,
                                             .prompt_bg = lintel::Colour::LightBlue};

// Runs body, which must end the program; returns the exit code.
template <class F>
int ExitCode(F&& body) {
  try {
    body();
  } catch (const lintel::DoorExit& e) {
    return e.code;
  }
  ADD_FAILURE() << "the door did not end";
  return -1;
}

// The text of a caller's byte stream without its ANSI sequences.
std::string WithoutAnsi(const std::string& bytes);

// Text files as the door writes them: lines joined with CR LF, each ended by one.
std::string CrLf(const std::vector<std::string>& lines);
// The lines of such a text.
std::vector<std::string> SplitCrLf(const std::string& text);
// Each LF alone made CR LF, so a file written with LF splits as SplitCrLf expects.
std::string LfToCrLf(const std::string& text);

}  // namespace fakes
