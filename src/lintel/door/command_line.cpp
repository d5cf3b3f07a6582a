// Parsing the command line into the configuration path and the switches.
#include "lintel/door/command_line.h"

#include <cctype>

#include "lintel/text.h"

namespace lintel {

namespace {
bool IsIrqDigits(const std::string& arg) {
  if (arg.size() < 2 || arg.size() > 3 || arg[0] != '/') return false;
  for (size_t i = 1; i < arg.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(arg[i]))) return false;
  return true;
}

// Takes one switch into the command line; false when arg is not a switch this door knows.
bool TakeSwitch(const std::string& arg, CommandLine& cl) {
  const std::string word = Upper(Trim(arg));
  if (word == "LOCAL") {
    cl.local = true;
  } else if (word == "/FD") {
    cl.fossil = true;
  } else if (word == "/QEMM") {
    cl.qemm = true;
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
  } else if (word == "/%IRQ%" || word == "%IRQ%") {
    cl.irq_source = CommandLine::IrqSource::Environment;
  } else if (IsIrqDigits(word)) {
    // The environment's IRQ wins when both are given.
    if (cl.irq_source != CommandLine::IrqSource::Environment) cl.irq_source = CommandLine::IrqSource::Digits;
    cl.irq_digits = static_cast<int16_t>(LeadingDigits(word.substr(1)));
  } else {
    return false;
  }
  return true;
}
}  // namespace

CommandLine CommandLine::Parse(const std::vector<std::string>& args) {
  CommandLine cl;
  bool have_path = false;
  for (const std::string& arg : args) {
    if (Trim(arg).empty()) continue;
    if (TakeSwitch(arg, cl)) continue;
    if (!have_path) {
      cl.config_path = Trim(arg);
      have_path = true;
    } else {
      cl.unknown.push_back(arg);
    }
  }
  return cl;
}

}  // namespace lintel
