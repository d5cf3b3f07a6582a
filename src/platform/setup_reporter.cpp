// Set-up reports on the standard streams, and the test of whether standard error is a log.
#include "platform/setup_reporter.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>

#include "platform/descriptors.h"

namespace platform {

namespace {
// write may take only part of the bytes, so the loop goes on from done; a call interrupted by a
// signal is repeated.
void WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // a report that cannot be written is dropped
    done += static_cast<size_t>(n);
  }
}

// Inode numbers are unique only within one device, so both must match.
bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}
}  // namespace

void StandardStreamsReporter::Problem(const std::string& line) {
  if (to_stderr_) WriteAll(2, line + "\n");
}

void StandardStreamsReporter::Result(const std::string& line) { WriteAll(1, line + "\n"); }

std::vector<int> HandedOverDescriptors(const Environment& env) {
  auto named = env.Get("LINTEL_COMM_FD");
  if (named && !named->empty()) {
    const std::optional<int> fd = DescriptorNumber(*named);
    // A value that is set but gives no descriptor number yields an empty list, not the standard
    // streams.
    return fd ? std::vector<int>{*fd} : std::vector<int>{};
  }
  return {0, 1};
}

// False when standard error is closed, is a terminal, or is the same file as one of caller_fds, as
// when a single socket serves as descriptors 0, 1 and 2. A descriptor that fstat fails on is
// passed over.
bool StandardErrorIsALog(const std::vector<int>& caller_fds) {
  struct stat err {};
  if (fstat(2, &err) != 0 || isatty(2)) return false;
  for (int fd : caller_fds) {
    struct stat other {};
    if (fstat(fd, &other) == 0 && SameFile(err, other)) return false;
  }
  return true;
}

}  // namespace platform
