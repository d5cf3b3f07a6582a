// Lintel's own version, the one place it is kept: the build reads the numbers from here for the
// CMake package and lintel.pc. It follows semantic versioning for what include/lintel/ holds.
#pragma once

#define LINTEL_VERSION_MAJOR 1
#define LINTEL_VERSION_MINOR 0
#define LINTEL_VERSION_PATCH 0
#define LINTEL_VERSION_STRING "1.0.0"

namespace lintel {

inline constexpr int kVersionMajor = LINTEL_VERSION_MAJOR;
inline constexpr int kVersionMinor = LINTEL_VERSION_MINOR;
inline constexpr int kVersionPatch = LINTEL_VERSION_PATCH;
inline constexpr const char* kVersionString = LINTEL_VERSION_STRING;

}  // namespace lintel
