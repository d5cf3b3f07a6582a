// Finding the caller's connection and checking it against the inherited descriptors.
#include "lintel/door/caller_line.h"

#include <algorithm>

#include "lintel/text.h"
#include "platform/descriptors.h"

namespace lintel {

namespace {
bool Inherited(const std::vector<int>& inherited, int fd) {
  return std::find(inherited.begin(), inherited.end(), fd) != inherited.end();
}

// named_as is filled in even when the descriptor is accepted, so problem alone tells success from
// failure. fd stays -1 unless every test passes.
CallerLine Descriptor(CallerLine::Where where, const std::string& source, const std::string& text,
                      const std::vector<int>& inherited) {
  CallerLine line;
  line.where = where;
  line.source = source;
  const std::optional<int> fd = platform::DescriptorNumber(text);
  line.named_as = source + " is \"" + text + "\"";
  // Standard error is tested before the inherited list, because descriptor 2 is normally inherited
  // and would otherwise be accepted.
  if (!fd) {
    line.problem = "not a descriptor number";
  } else if (*fd == 2) {
    line.problem = "that is standard error, the BBS's log, not the caller's connection";
  } else if (!Inherited(inherited, *fd)) {
    line.problem = "no descriptor of that number was open when the door started";
  } else {
    line.fd = *fd;
  }
  return line;
}

// The first source given wins and there is no falling back: a LINTEL_COMM_FD of "abc" comes back
// as a problem, even when standard input and output are open.
CallerLine HandedOver(const CommandLine& cl, const std::optional<std::string>& comm_fd,
                      const std::vector<int>& inherited) {
  CallerLine line;
  // The address is passed on as typed; nothing here checks it or connects.
  if (!cl.connect.empty()) {
    line.where = CallerLine::Where::Connect;
    line.address = cl.connect;
    return line;
  }
  if (comm_fd) return Descriptor(CallerLine::Where::CommFd, "LINTEL_COMM_FD", *comm_fd, inherited);
  line.where = CallerLine::Where::StandardIo;
  // Both directions have to be open. The loop stops at the first one missing, so with 0 and 1 both
  // closed the problem names standard input.
  for (int fd : {0, 1})
    if (!Inherited(inherited, fd)) {
      line.named_as = fd == 0 ? "standard input" : "standard output";
      line.problem = "not open: the BBS handed over no connection there";
      break;
    }
  return line;
}
}  // namespace

// For CommFd and Handle the number is real only when problem is empty; a refused descriptor would
// read as -1.
std::string CallerLine::Describe() const {
  switch (where) {
    case Where::StandardIo:
      return "the connection the BBS hands over: standard input and output";
    case Where::CommFd:
      return "the connection the BBS hands over: descriptor " + std::to_string(fd) + " (" + source +
             ")";
    case Where::Handle:
      return "descriptor " + std::to_string(fd) + " from " + source;
    case Where::Connect:
      return "a connection the door makes to " + address + " (/CONNECT=)";
    case Where::DropFile:
      break;
  }
  return "the drop file's port";
}

// /FD counts even without an address or LINTEL_COMM_FD, since HandedOver then settles on standard
// input and output.
bool CommandLineNamesLine(const CommandLine& cl, const std::optional<std::string>& comm_fd) {
  return !cl.local && (cl.fossil || !cl.connect.empty() || comm_fd.has_value());
}

CallerLine FindCallerLine(const CommandLine& cl, const std::optional<std::string>& comm_fd,
                          const Caller& s, const std::string& drop_file_name,
                          const std::vector<int>& inherited) {
  if (cl.local) return {};
  if (s.DropFileKind == DropFileKind::Door32) {
    // Type 2 with "5" is a handle; type 0 with "5", or type 2 with "-1" or a blank, goes to
    // HandedOver. Type 2 with "abc" still counts as a handle, so Descriptor reports it instead of
    // another connection being used quietly.
    const bool handle =
        s.ConnectionType >= 1 && Trim(s.CommHandleText) != "-1" && !Trim(s.CommHandleText).empty();
    if (handle)
      return Descriptor(CallerLine::Where::Handle, drop_file_name + " line 2", s.CommHandleText,
                        inherited);
    return HandedOver(cl, comm_fd, inherited);
  }
  // A DOOR32.SYS call reaches HandedOver without any switch, but other drop files need one;
  // otherwise the default line leaves the call on the drop file's port.
  if (!CommandLineNamesLine(cl, comm_fd)) return {};
  return HandedOver(cl, comm_fd, inherited);
}

}  // namespace lintel
