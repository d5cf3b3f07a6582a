// Lintel, a door framework for BBS systems: the public API, all of it.
//
// Everything a door needs is in include/lintel/ (this header and those it includes); every
// other header of the framework's sources is its own internals and may change without notice.
#pragma once

#include "lintel/call.h"
#include "lintel/colours.h"
#include "lintel/errors.h"
#include "lintel/keys.h"
#include "lintel/launch.h"
#include "lintel/online.h"
#include "lintel/options.h"
#include "lintel/version.h"
