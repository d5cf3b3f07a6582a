// The failure table and the mapping of operating-system errors onto it.
#include "lintel/failure.h"

#include <cerrno>
#include <cstring>

#include "platform/file_system.h"

namespace lintel {

std::string_view FailureMessage(int number) {
  switch (number) {
    case 1:
      return "NEXT without FOR";
    case 2:
      return "Syntax Error";
    case 3:
      return "RETURN without GOSUB";
    case 4:
      return "Out of DATA";
    case 5:
      return "Illegal Function Call";
    case 6:
      return "Overflow";
    case 7:
      return "Out of Memory";
    case 9:
      return "Subscript out of range";
    case 10:
      return "Duplicate Definition";
    case 11:
      return "Division by Zero";
    case 13:
      return "Type Mismatch";
    case 14:
      return "Out of String Space";
    case 24:
      return "Device Timeout";
    case 26:
      return "FOR without NEXT";
    case 29:
      return "WHILE without WEND";
    case 30:
      return "WEND without WHILE";
    case 50:
      return "FIELD overflow";
    case 51:
      return "Internal error";
    case 52:
      return "Bad File Number";
    case 53:
      return "File not found";
    case 54:
      return "Bad File Mode";
    case 55:
      return "File already OPEN";
    case 57:
      return "Device I/O Error";
    case 58:
      return "File Already Exists";
    case 61:
      return "Disk Full";
    case 62:
      return "Input Past End";
    case 63:
      return "Bad record number";
    case 64:
      return "Bad file name";
    case 68:
      return "Device unavailable";
    case 70:
      return "Permission denied";
    case 75:
      return "Path/File access error";
    case 76:
      return "Path not found";
    default:
      return "Undefined error";
  }
}

// Several system errors share one number, for instance a full disk and an exceeded quota, so the
// errno cannot be recovered from the result. Errors not listed become a device I/O error.
int16_t FailureFromErrno(int err) {
  switch (err) {
    case ENOENT:
      return failure::kFileNotFound;
    case ENOTDIR:
      return failure::kPathNotFound;
    case ENOSPC:
    case EDQUOT:
      return failure::kDiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
      return failure::kPermissionDenied;
    case EEXIST:
      return failure::kFileAlreadyExists;
    case ENAMETOOLONG:
    case EINVAL:
      return failure::kBadFileName;
    case EISDIR:
      return failure::kPathFileAccessError;
    case EBADF:
      return failure::kBadFileNumber;
    case ENODEV:
    case ENXIO:
      return failure::kDeviceUnavailable;
    case ETIMEDOUT:
      return failure::kDeviceTimeout;
    case ENOMEM:
      return failure::kOutOfMemory;
    default:
      return failure::kDeviceIoError;
  }
}

std::string FailureReason(const RuntimeFailure& f) {
  // The system's own text wins, then the reason given by the thrower, then the table. The text is
  // copied into the returned string at once, because a later strerror call may reuse its buffer.
  if (f.os_error != 0) return std::strerror(f.os_error);
  if (!f.reason.empty()) return f.reason;
  return std::string(FailureMessage(f.number));
}

// Passes on the number alone; the errno itself is not handed to the failure, as it is in
// FailureFromFileError.
void ThrowErrno(int err) { throw RuntimeFailure{FailureFromErrno(err)}; }

RuntimeFailure FailureFromFileError(const platform::FileError& e) {
  // ENOENT alone does not tell a missing file from a missing directory, so parent_missing decides
  // first and gives path not found. The errno goes along, and FailureReason then prefers the
  // system's text for it.
  return RuntimeFailure{e.parent_missing ? failure::kPathNotFound : FailureFromErrno(e.error), -1,
                        e.path.string(), e.error};
}

}  // namespace lintel
