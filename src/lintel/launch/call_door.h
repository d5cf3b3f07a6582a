// The door object behind a public Call: for the framework's own code and for an application's
// parts that need what the public API does not give (the platform's services, the local screen).
#pragma once

#include "lintel/call.h"

namespace lintel {

Door& DoorOf(Call& call);

}  // namespace lintel
