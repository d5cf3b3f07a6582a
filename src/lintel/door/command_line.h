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
  // /EMERGENCY=n and /CRISIS=text: the emergency number and the crisis line the
  // application's notices give, as typed (empty when not given).
  std::string emergency_number;
  std::string crisis_line;
  IrqSource irq_source = IrqSource::None;
  int16_t irq_digits = 0;     // the value of "/n" (one or two digits)
  std::string node;           // /NODE=n: the digits, for the %PCBNODE% and %WCNODEID% placeholders
  std::string drop_path;      // /DROP=path: the drop file, in place of the configuration's line 1
  bool check = false;         // /CHECK: read the set-up, say what it holds, start no call
  bool help = false;          // --help
  bool version = false;       // --version
  bool no_arguments = false;  // nothing at all was given
  CharsetChoice charset = CharsetChoice::Probe;
  // The caller's line: telnet on a TCP socket unless /TELNET or /RAW says otherwise.
  enum class Protocol { Auto, Telnet, Raw };
  Protocol protocol = Protocol::Auto;
  std::string connect;  // /CONNECT=host:port: the door connects to the BBS (implies /FD)
  // /IDLE=minutes (1 to 250): the sysop's inactivity limit for this entry; 0 when not given.
  int idle_minutes = 0;
  std::vector<std::string> unknown;    // arguments this door does not know, as given
  std::vector<std::string> arguments;  // every argument, as given

  static CommandLine Parse(const std::vector<std::string>& args);

  // Whether the caller is on the connection the BBS hands over: with /FD, and with no
  // arguments at all, where a BBS's stdio door is the only call there can be.
  bool HandsOverCaller() const { return !local && (fossil || no_arguments); }
};

}  // namespace lintel
