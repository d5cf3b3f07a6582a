// The descriptors a program inherits, what each one is, and the watch on the process that
// started the door.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A descriptor as LINTEL_COMM_FD or DOOR32.SYS line 2 gives it: the whole text (blanks
// around it aside) one number of int's range, of 0 or more; nothing otherwise ("abc",
// "5 junk", "-3", 2^32 + 2, which narrowed would name standard error).
std::optional<int> DescriptorNumber(std::string_view text);
// The descriptors open now, in order. Asked before the program opens any of its own, these
// are the ones its starter handed over.
std::vector<int> OpenDescriptors();
// What fd is, for the sysop: "a TCP socket", "a Unix socket", "a pseudo-terminal",
// "a terminal", "a pipe", "a file", "/dev/null", or "not open".
std::string DescribeDescriptor(int fd);

// A descriptor that turns readable (for good) once started_by, the process that started this
// one (getppid() asked first thing, before the parent can have gone unseen), has gone, waited
// on with no polling; -1 when there is none to watch (started by init). A parent that is gone
// already gives a descriptor that is readable at once.
int WatchParent(pid_t started_by);
// Whether a descriptor of WatchParent is readable: the parent has gone.
bool ParentGone(int fd);

}  // namespace platform
