// Host names for /CONNECT= in a statically linked door.
#pragma once

namespace platform {

// A statically linked program cannot load the name-service modules of the installed C library
// safely (they need the shared library of the same version): its host look-ups are kept to the
// services built into it, /etc/hosts and DNS. A dynamically linked one keeps the system's list.
void KeepHostLookupsBuiltIn();

}  // namespace platform
