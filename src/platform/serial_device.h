// The serial device that stands for a DOS port number on Linux.
#pragma once

#include <string>

#include "platform/environment.h"

namespace platform {

// LINTEL_COM<n> when it is set, else /dev/ttyS<n-1>.
std::string SerialDevicePath(const Environment& env, int com_port);

}  // namespace platform
