// Where the caller's connection is: what the command line, LINTEL_COMM_FD and the drop file
// say of it, checked against the descriptors the door inherited, before anything is opened.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "lintel/caller.h"
#include "lintel/door/command_line.h"

namespace lintel {

struct CallerLine {
  enum class Where {
    DropFile,    // nothing names the connection: the drop file's port (or a local call)
    StandardIo,  // standard input and output, as the BBS hands them over
    CommFd,      // the descriptor LINTEL_COMM_FD names, handed over as standard I/O would be
    Handle,      // the descriptor DOOR32.SYS line 2 names: the BBS's own connection
    Connect,     // a socket the door connects to (/CONNECT=host:port)
  };
  Where where = Where::DropFile;
  int fd = -1;          // CommFd, Handle: the descriptor
  std::string source;   // CommFd, Handle: "LINTEL_COMM_FD", or the drop file's "... line 2"
  std::string address;  // Connect: host:port
  // When it cannot carry the call: what names it (`/BBS/DOOR32.SYS line 2 is "abc"`,
  // "standard input") and why not; problem is empty when it can.
  std::string named_as;
  std::string problem;

  // Whether the command line, the environment or the drop file names the connection, so a
  // local port in the drop file (COM0, a LOCAL rate) does not make the call local.
  bool Named() const { return where != Where::DropFile; }
  // The connection as /CHECK and the set-up's messages name it.
  std::string Describe() const;
  // The descriptor the BBS handed over, to say what it is (-1: none, as for /CONNECT=).
  int HandedOverFd() const { return where == Where::StandardIo ? 0 : fd; }
};

// What the start-up knows before the drop file is read: whether the command line or the
// environment names the caller's connection. comm_fd: LINTEL_COMM_FD, when set and not empty.
bool CommandLineNamesLine(const CommandLine& cl, const std::optional<std::string>& comm_fd);

// The caller's line of a call that is not local. A DOOR32.SYS handle (connection type 1 or
// 2 with a descriptor on line 2) wins; type 0, and a handle of -1, are standard I/O exactly as
// /FD: /CONNECT= if given, else LINTEL_COMM_FD, else standard input and output. Descriptors are
// accepted only when inherited (standard error never: it is the BBS's log).
CallerLine FindCallerLine(const CommandLine& cl, const std::optional<std::string>& comm_fd,
                          const Caller& s, const std::string& drop_file_name,
                          const std::vector<int>& inherited);

}  // namespace lintel
