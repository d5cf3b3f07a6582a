// Run-time failures: their messages and reasons, and the mapping of system errors onto them
// (the exceptions, exit codes and numbers are the public header's).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "lintel/errors.h"

namespace platform {
struct FileError;
}

namespace lintel {

namespace failure {
// An exception the door's code let out that is none of the framework's failures.
constexpr int16_t kInternalError = 51;
}  // namespace failure

std::string_view FailureMessage(int number);
// Why the failure happened, for the log's second line: the system's text for its errno, else
// its own reason, else the failure table's message.
std::string FailureReason(const RuntimeFailure& f);
// The failure number whose text names an operating-system error.
int16_t FailureFromErrno(int err);
[[noreturn]] void ThrowErrno(int err);
// The one mapping of a failed file operation onto the failure table; the failure keeps the
// file's path and the system's reason for the log.
RuntimeFailure FailureFromFileError(const platform::FileError& e);

}  // namespace lintel
