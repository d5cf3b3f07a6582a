// Where the door tells the sysop about its set-up besides LINTEL.ERR: standard error, which
// BBS packages log for their doors, and standard output for what /CHECK understood.
#pragma once

#include <string>
#include <vector>

#include "platform/environment.h"

namespace platform {

class SetupReporter {
 public:
  virtual ~SetupReporter() = default;
  // One line of a set-up failure or warning (no line end), for standard error.
  virtual void Problem(const std::string& line) = 0;
  // One line of what /CHECK understood, for standard output.
  virtual void Result(const std::string& line) = 0;
};

// A reporter that says nothing.
class SilentReporter : public SetupReporter {
 public:
  void Problem(const std::string&) override {}
  void Result(const std::string&) override {}
};

// Writes problems to standard error when problems_to_stderr is set, and results to standard
// output.
class StandardStreamsReporter : public SetupReporter {
 public:
  explicit StandardStreamsReporter(bool problems_to_stderr) : to_stderr_(problems_to_stderr) {}
  void Problem(const std::string& line) override;
  void Result(const std::string& line) override;

 private:
  bool to_stderr_;
};

// The descriptors of the connection a BBS hands over: standard input and output, or the one
// LINTEL_COMM_FD names.
std::vector<int> HandedOverDescriptors(const Environment& env);

// Whether standard error is somewhere a BBS keeps what its door says: open, no terminal (a
// terminal on descriptor 2 is the sysop's screen or, under a BBS that runs doors in a pty, the
// caller's line), and not the same file as any of the caller's descriptors.
bool StandardErrorIsALog(const std::vector<int>& caller_fds);

}  // namespace platform
