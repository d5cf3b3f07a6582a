// What DisplayText, GetInput and DrawBox are asked to do: the option structs are the public
// header's, one definition for the application and the door.
#pragma once

#include "lintel/options.h"
