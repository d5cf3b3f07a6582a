// The serial device for a port number.
#include "platform/serial_device.h"

namespace platform {

std::string SerialDevicePath(const Environment& env, int com_port) {
  auto named = env.Get("LINTEL_COM" + std::to_string(com_port));
  return named && !named->empty() ? *named : "/dev/ttyS" + std::to_string(com_port - 1);
}

}  // namespace platform
