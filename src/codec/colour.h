// The sixteen colours of the PC's text modes: the public header's, named here for the codecs and
// the platform.
#pragma once

#include "lintel/colours.h"

namespace platform {

using lintel::Colour;
using lintel::Number;

}  // namespace platform
