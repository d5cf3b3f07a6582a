// File names as DOS had them: matched without regard to case on a case-sensitive system.
#pragma once

#include <filesystem>
#include <string_view>

namespace platform {

// Resolves every component of path against what exists, an exact match first, then one that
// differs only in case. A component that matches nothing is kept as written, so a missing
// final component is created with the name the program gives it. A relative path is taken
// from base.
std::filesystem::path ResolvePath(const std::filesystem::path& base, std::string_view path);

}  // namespace platform
