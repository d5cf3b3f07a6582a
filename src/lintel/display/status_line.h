// The piece of the sysop status block that is pure text: numeric pictures.
#pragma once

#include <cstdint>
#include <string>

namespace lintel {

// A BASIC-style numeric picture of "#" positions, with "," putting thousands separators in.
// A number too wide for its field is printed in full with "%" in front.
std::string NumericPicture(int64_t value, const std::string& picture);

}  // namespace lintel
