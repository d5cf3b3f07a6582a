// What the launcher makes of an exception that is none of the framework's own ends: a run-time
// failure that the error trap logs and /CHECK says as a problem line.
#pragma once

#include <exception>
#include <string>

#include "lintel/errors.h"

namespace lintel {

// The failure an exception stands for: a RuntimeFailure as it is, a file error with its path
// and reason, anything else as an internal error whose reason is its what() (out of memory for
// std::bad_alloc). e must not hold a DoorExit, which is an end and not a failure.
RuntimeFailure FailureOfException(const std::exception_ptr& e);
// The failure as one line for the sysop: the file and the reason, or the reason alone.
std::string FailureLine(const RuntimeFailure& f);

}  // namespace lintel
