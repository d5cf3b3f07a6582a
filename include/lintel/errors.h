// Run-time failures and the end of the program: the two exceptions that carry them, the exit
// codes and the failure numbers that the door's error trap and its log know.
#pragma once

#include <cstdint>
#include <string>

namespace lintel {

// A run-time failure with a number of the failure table. A checkpoint below 0 means that the
// trap that catches it records its own module's checkpoint.
struct RuntimeFailure {
  int16_t number;
  int16_t checkpoint = -1;
  // The file the failure concerns and the operating system's reason (errno), when known:
  // the log names them on a second line so the sysop can see what went wrong.
  std::string path = {};
  int os_error = 0;
  std::string reason = {};  // said instead of the system's text when there is no errno
};

// The program's exit codes, one table for every way the door ends.
namespace exit_code {
constexpr int kCallEnded = 0;        // a call that ran and whose drop file was written back
constexpr int kSetupFailed = 1;      // command line, configuration or drop file unusable
constexpr int kRunTimeFailure = 2;   // a failure through the error trap during the call
constexpr int kWriteBackFailed = 3;  // the drop file could not be written back
}  // namespace exit_code

// Thrown by EndDoor and ErrorTrap; caught by RunDoor, which returns the code.
struct DoorExit {
  int code = exit_code::kCallEnded;
};

// Failure numbers used by name in the code.
namespace failure {
constexpr int16_t kIllegalFunctionCall = 5;
constexpr int16_t kOutOfMemory = 7;
constexpr int16_t kSubscriptOutOfRange = 9;
constexpr int16_t kDeviceTimeout = 24;
constexpr int16_t kBadFileNumber = 52;
constexpr int16_t kFileNotFound = 53;
constexpr int16_t kDeviceIoError = 57;
constexpr int16_t kFileAlreadyExists = 58;
constexpr int16_t kDiskFull = 61;
constexpr int16_t kInputPastEnd = 62;
constexpr int16_t kBadRecordNumber = 63;
constexpr int16_t kBadFileName = 64;
constexpr int16_t kDeviceUnavailable = 68;
constexpr int16_t kPermissionDenied = 70;
constexpr int16_t kPathFileAccessError = 75;
constexpr int16_t kPathNotFound = 76;
}  // namespace failure

}  // namespace lintel
