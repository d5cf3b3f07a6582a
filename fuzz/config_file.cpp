// The command line and the configuration file from any bytes, read as /CHECK reads them over
// the fakes, beside a sound DOOR.SYS. Input: the command line (words split at blanks) on the
// first line, then DOOR.CFG.
#include <sstream>

#include "fuzz_input.h"
#include "lintel/door/command_line.h"
#include "support/door_harness.h"
#include "support/door_sys_fixture.h"

namespace {
// Names that stay inside the harness's folder: a switch may start with a slash, no name
// holds one, and none climbs out.
bool StaysInside(const std::string& text, bool switches) {
  for (size_t at = text.find('/'); at != std::string::npos; at = text.find('/', at + 1))
    if (!switches || (at > 0 && text[at - 1] != ' ')) return false;
  return text.find("..") == std::string::npos && text.find('\\') == std::string::npos;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes = fuzz::Bytes(data, size);
  const size_t eol = bytes.find('\n');
  const std::string command_line(bytes.substr(0, eol));
  const std::string config(eol == std::string_view::npos ? "" : bytes.substr(eol + 1));

  std::vector<std::string> args;
  std::istringstream words(command_line);
  for (std::string word; words >> word;) args.push_back(word);
  (void)lintel::CommandLine::Parse(args);

  if (!StaysInside(command_line, true) || !StaysInside(config, false)) return 0;
  fakes::DoorHarness h(command_line + " /CHECK");
  h.Write("DOOR.CFG", config);
  h.Write(
      "DOOR.SYS",
      fakes::CrLf(fakes::DoorSysLines({{1, "COM1:"}, {2, "2400"}, {10, "JOHN DOE"}, {19, "45"}})));
  try {
    h.door.CheckSetUp();
  } catch (const lintel::DoorExit&) {
  }
  return 0;
}
