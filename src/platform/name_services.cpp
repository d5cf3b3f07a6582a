#include "platform/name_services.h"

#include <nss.h>

// The dynamic section of the program: absent from a static, position-dependent link.
extern "C" {
extern const char _DYNAMIC[] __attribute__((weak));
}

namespace platform {

void KeepHostLookupsBuiltIn() {
  if (_DYNAMIC == nullptr) __nss_configure_lookup("hosts", "files dns");
}

}  // namespace platform
