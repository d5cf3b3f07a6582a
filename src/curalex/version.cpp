// The --version text the three programs share.
#include "curalex/version.h"

namespace curalex {

std::string VersionText(const std::string& program) {
  return program + " " + kVersion +
         "\n"
         "Copyright (C) 2026 the Curalex authors\n"
         "License MIT: <https://opensource.org/licenses/MIT>\n"
         "This is free software: you are free to change and redistribute it.\n"
         "There is NO WARRANTY, to the extent permitted by law.\n";
}

}  // namespace curalex
