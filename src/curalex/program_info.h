// What the program answers without starting a call: --help, --version and /CHECK.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "lintel/door/command_line.h"
#include "platform/platform.h"

namespace curalex {

inline constexpr const char* kVersion = "1.0.0";

// The usage text of --help.
std::string Usage();
// --help or --version on out; the exit code (0).
int PrintProgramInfo(const lintel::CommandLine& cl, std::ostream& out);
// /CHECK over the given platform: the exit code (0 understood, 1 a set-up failure).
int CheckSetUp(platform::Platform& platform, const std::vector<std::string>& args);
// --help, --version and /CHECK on the real machine; nothing when the arguments ask for a call.
std::optional<int> RunWithoutCall(const std::vector<std::string>& args);

}  // namespace curalex
