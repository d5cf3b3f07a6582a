// Parsing the command line into the configuration path and the switches.
#include "lintel/door/command_line.h"

#include <cctype>

#include "lintel/text.h"

namespace lintel {

namespace {
// The longest inactivity limit a sysop may set: the door's own.
constexpr int kMostIdleMinutes = 250;

bool AllDigits(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

bool IsIrqDigits(const std::string& arg) {
  return arg.size() >= 2 && arg.size() <= 3 && arg[0] == '/' && AllDigits(arg.substr(1));
}

// The text after "NAME=" when word (upper-cased) starts with it.
bool TakeValue(const std::string& word, const std::string& arg, const char* name,
               std::string& value) {
  const std::string prefix = std::string(name) + "=";
  if (word.compare(0, prefix.size(), prefix) != 0) return false;
  value = Trim(arg).substr(prefix.size());
  return true;
}

// Takes one switch into the command line; false when arg is not a switch this door knows.
bool TakeSwitch(const std::string& arg, CommandLine& cl) {
  const std::string word = Upper(Trim(arg));
  std::string value;
  if (word == "LOCAL") {
    cl.local = true;
  } else if (word == "/FD") {
    cl.fossil = true;
  } else if (word == "/QEMM") {
    cl.qemm = true;
  } else if (TakeValue(word, arg, "/EMERGENCY", cl.emergency_number) ||
             TakeValue(word, arg, "/CRISIS", cl.crisis_line)) {
  } else if (word == "/TELNET") {
    cl.protocol = CommandLine::Protocol::Telnet;
  } else if (word == "/RAW") {
    cl.protocol = CommandLine::Protocol::Raw;
  } else if (word.rfind("/CONNECT=", 0) == 0 && word.size() > 9) {
    cl.connect = Trim(arg).substr(9);
    cl.fossil = true;
  } else if (word == "/UTF8") {
    cl.charset = CommandLine::CharsetChoice::Utf8;
  } else if (word == "/CP437") {
    cl.charset = CommandLine::CharsetChoice::Cp437;
  } else if (word == "/CHECK") {
    cl.check = true;
  } else if (word == "--HELP" || word == "-H") {
    cl.help = true;
  } else if (word == "--VERSION") {
    cl.version = true;
  } else if (word == "/%IRQ%" || word == "%IRQ%") {
    cl.irq_source = CommandLine::IrqSource::Environment;
  } else if (IsIrqDigits(word)) {
    // The environment's IRQ wins when both are given.
    if (cl.irq_source != CommandLine::IrqSource::Environment)
      cl.irq_source = CommandLine::IrqSource::Digits;
    cl.irq_digits = static_cast<int16_t>(LeadingDigits(word.substr(1)));
  } else if (TakeValue(word, arg, "/NODE", value)) {
    if (!AllDigits(value)) return false;  // "/NODE={node}" that the BBS left unfilled
    cl.node = value;
  } else if (TakeValue(word, arg, "/IDLE", value)) {
    if (!AllDigits(value) || value.size() > 3) return false;
    const int minutes = std::stoi(value);
    if (minutes < 1 || minutes > kMostIdleMinutes) return false;
    cl.idle_minutes = minutes;
  } else if (TakeValue(word, arg, "/DROP", value)) {
    if (Trim(value).empty()) return false;
    cl.drop_path = Trim(value);
  } else {
    return false;
  }
  return true;
}

// A switch this door does not know, rather than a path: "-x", or "/" and a name without
// further slashes or dots ("/X", "/PORT=2"), which no configuration file is called.
bool LooksLikeSwitch(const std::string& arg) {
  const std::string a = Trim(arg);
  if (a.size() >= 2 && a[0] == '-') return true;
  if (a.size() < 2 || a[0] != '/') return false;
  const std::string name =
      a.substr(1, a.find('=') == std::string::npos ? std::string::npos : a.find('=') - 1);
  return !name.empty() && name.find_first_of("/.") == std::string::npos;
}
}  // namespace

CommandLine CommandLine::Parse(const std::vector<std::string>& args) {
  CommandLine cl;
  cl.arguments = args;
  bool have_path = false;
  cl.no_arguments = true;
  for (const std::string& arg : args) {
    if (Trim(arg).empty()) continue;
    cl.no_arguments = false;
    if (TakeSwitch(arg, cl)) continue;
    if (!have_path && !LooksLikeSwitch(arg)) {
      cl.config_path = Trim(arg);
      have_path = true;
    } else {
      cl.unknown.push_back(arg);
    }
  }
  return cl;
}

}  // namespace lintel
