// The door's command line: the configuration path and the switches, each switch a whole
// argument in any case, so a path that holds the letters LOCAL or /FD is still a path.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lintel {

struct CommandLine {
  // Where IrqNumber comes from: nowhere, the digits of a "/n" switch, or the IRQ variable.
  enum class IrqSource { None, Digits, Environment };
  // The caller's character set: asked of the terminal, or given by /UTF8 or /CP437.
  enum class CharsetChoice { Probe, Utf8, Cp437 };

  std::string config_path;  // the first argument that is not a switch, as given
  bool local = false;       // LOCAL: no drop file, no caller
  bool fossil = false;      // /FD: the connection the BBS hands over
  bool qemm = false;        // /QEMM: no system report
  IrqSource irq_source = IrqSource::None;
  int16_t irq_digits = 0;   // the value of "/n" (one or two digits)
  CharsetChoice charset = CharsetChoice::Probe;
  // The caller's line: telnet on a TCP socket unless /TELNET or /RAW says otherwise.
  enum class Protocol { Auto, Telnet, Raw };
  Protocol protocol = Protocol::Auto;
  std::string connect;  // /CONNECT=host:port: the door connects to the BBS (implies /FD)
  std::vector<std::string> unknown;  // switches this door does not know, as given

  static CommandLine Parse(const std::vector<std::string>& args);
};

}  // namespace lintel
