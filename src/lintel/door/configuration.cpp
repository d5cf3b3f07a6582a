// The door's configuration: reading the file, the placeholders, a local call's values.
#include "lintel/door/configuration.h"

#include <cstring>

#include "lintel/dropfile/text_file.h"
#include "lintel/failure.h"
#include "lintel/text.h"

namespace lintel {

namespace {
// Every occurrence, so that a path may name the node twice (/BBS/NODE3/DORINFO3.DEF).
std::string ReplaceAll(std::string s, const std::string& from, const std::string& to) {
  // The search resumes after the inserted text, so a value that itself contains the placeholder
  // cannot loop for ever. An empty value simply removes the placeholder.
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
  return s;
}

bool IsNodePlaceholder(const std::string& name) { return name == "PCBNODE" || name == "WCNODEID"; }
}  // namespace

Configuration::Configuration(platform::FileSystem& files, const std::filesystem::path& work_dir,
                             const platform::Environment& env, const CommandLine& command_line,
                             Caller& s)
    : files_(files), work_dir_(work_dir), env_(env), command_line_(command_line), s_(s) {}

// Returns every line, not just the four used here, so the caller can read whatever follows them. A
// short file throws before any field of s_ is changed.
std::vector<std::string> Configuration::Read(const std::string& path) {
  const std::filesystem::path file = files_.Resolve(work_dir_, path);
  std::vector<std::string> lines = ReadTextLines(files_, file);
  if (lines.size() < 4)
    throw RuntimeFailure{failure::kInputPastEnd, -1, file.string(), 0,
                         "has " + std::to_string(lines.size()) +
                             " lines; it needs 4: the drop file, the BBS's name, the sysop's "
                             "first and last name"};
  s_.DropFilePath =
      SubstitutePlaceholders(command_line_.drop_path.empty() ? lines[0] : command_line_.drop_path);
  s_.BbsName = Trim(lines[1]);
  s_.SysopFirstName = Trim(lines[2]);
  s_.SysopLastName = Trim(lines[3]);
  s_.SysopName = s_.SysopFirstName + " " + s_.SysopLastName;
  return lines;
}

std::string Configuration::SubstitutePlaceholders(const std::string& line) {
  // Upper-casing first lets placeholders match in any case. Values go in afterwards and keep
  // theirs: with PCBDIR set to "/bbs/", "%pcbdir%door.sys" becomes "/bbs/DOOR.SYS".
  std::string drop = Upper(Trim(line));
  // DropFileReason reads this list later, so it must describe only the latest path.
  empty_placeholders_.clear();
  // The order matters when a value holds another placeholder: one named later in this list is
  // still expanded, an earlier one is not.
  for (const std::string name : {"PCBDRIVE", "PCBDIR", "PCBNODE", "WCNODEID"}) {
    const std::string placeholder = "%" + name + "%";
    if (drop.find(placeholder) == std::string::npos) continue;
    // The node the BBS gives on the command line wins over the environment.
    const std::string value = IsNodePlaceholder(name) && !command_line_.node.empty()
                                  ? command_line_.node
                                  : env_.Get(name).value_or("");
    // A variable that is unset and one set to nothing are treated alike. Only placeholders found
    // in the path get this far, so unrelated variables are never reported.
    if (value.empty()) empty_placeholders_.push_back(name);
    drop = ReplaceAll(drop, placeholder, value);
  }
  return drop;
}

// Stands in for what a drop file would supply. BbsName is overwritten too, so calling Read after
// this would put the configured name back.
void Configuration::SetLocalValues(const TimeAccount& time) {
  s_.UserName = "SysOp";
  s_.FirstName = "SysOp";
  s_.TimeLeftAtEntry = 999;
  s_.TimesOn = 1;
  s_.BbsName = "Local";
  s_.ComPort = 1;
  s_.LocalMode = true;
  s_.NodeNumber = 1;
  s_.LocalDisplay = kTrue;
  s_.LogonTime = time.HourMinute();
  s_.LogonMinute = time.MinuteOfDay();
  const std::string date = time.DateText();  // mm-dd-yyyy
  // Drops the dashes and the century: "03-09-2024" becomes "030924".
  s_.LastCallDate = date.substr(0, 2) + date.substr(3, 2) + date.substr(8, 2);
  s_.BaudRate = "LOCAL";
  s_.DteRate = "LOCAL";
  s_.AnsiEnabled = true;
  s_.ColourEnabled = true;
}

// err is an errno value. Each empty placeholder adds its own note, such as "(%PCBDIR% was empty)",
// because a path with a piece missing often explains the failed open; the node names also get the
// advice on /NODE=.
std::string Configuration::DropFileReason(int err) const {
  std::string reason = std::strerror(err);
  for (const std::string& name : empty_placeholders_)
    reason += " (%" + name + "% was empty" +
              (IsNodePlaceholder(name) ? ": give /NODE= or set " + name : "") + ")";
  return reason;
}

}  // namespace lintel
