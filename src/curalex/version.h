// The version every program of Curalex reports (the build reads it from here too), and the
// text of their --version.
#pragma once

#include <string>

namespace curalex {

inline constexpr const char* kVersion = "1.0.0";

// "PROGRAM 1.0.0", the copyright and the licence, as GNU programs print them.
std::string VersionText(const std::string& program);

}  // namespace curalex
