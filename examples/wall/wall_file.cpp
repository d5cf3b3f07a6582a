// WALL.TXT: the lock with a deadline, the whole-line append, the capped rewrite and the read.
#include "wall_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

namespace wall {

namespace {

// An open descriptor, closed at the end of its scope (a lock goes with it).
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

std::string Why(const std::string& what, const std::filesystem::path& path) {
  return what + " " + path.string() + ": " + std::strerror(errno);
}

// WALL.LCK locked (shared or exclusive) until the deadline; -1 with the reason otherwise.
int Lock(const std::filesystem::path& path, int kind, std::chrono::milliseconds wait,
         std::string& why) {
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    why = Why("cannot open", path);
    return -1;
  }
  const auto end = std::chrono::steady_clock::now() + wait;
  while (flock(fd, kind | LOCK_NB) != 0) {
    if (errno != EWOULDBLOCK && errno != EINTR) {
      why = Why("cannot lock", path);
      close(fd);
      return -1;
    }
    if (std::chrono::steady_clock::now() >= end) {
      why = "the wall is busy (another node holds " + path.filename().string() + ")";
      close(fd);
      return -1;
    }
    // Another node holds it for the few microseconds of an append or a read.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return fd;
}

// The whole file, or nothing with the reason; a missing file is empty.
bool ReadAll(const std::filesystem::path& path, std::string& bytes, std::string& why) {
  bytes.clear();
  const Fd fd(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
  if (fd.get() < 0) {
    if (errno == ENOENT) return true;
    why = Why("cannot open", path);
    return false;
  }
  char buffer[8192];
  for (;;) {
    const ssize_t n = read(fd.get(), buffer, sizeof buffer);
    if (n == 0) return true;
    if (n < 0) {
      if (errno == EINTR) continue;
      why = Why("cannot read", path);
      return false;
    }
    bytes.append(buffer, static_cast<size_t>(n));
  }
}

// Every whole line that reads as a wall line, oldest first.
std::vector<Line> LinesOf(const std::string& bytes) {
  std::vector<Line> lines;
  size_t start = 0;
  for (size_t end; (end = bytes.find('\n', start)) != std::string::npos; start = end + 1)
    if (std::optional<Line> line = Parse(std::string_view(bytes).substr(start, end - start)))
      lines.push_back(*line);
  return lines;  // a last line without its LF is torn: passed over
}

// Where the file's whole lines end: just past its last LF (0 with none), or -1 when it cannot
// be read.
off_t WholeLinesEnd(int fd, off_t size) {
  char block[512];
  for (off_t end = size; end > 0;) {
    const off_t start =
        end > static_cast<off_t>(sizeof block) ? end - static_cast<off_t>(sizeof block) : 0;
    const auto want = static_cast<size_t>(end - start);
    if (pread(fd, block, want, start) != static_cast<ssize_t>(want)) return -1;
    for (size_t i = want; i-- > 0;)
      if (block[i] == '\n') return start + static_cast<off_t>(i) + 1;
    end = start;
  }
  return 0;
}

bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// The last `cap` lines written to WALL.TXT.TMP and renamed over the wall, mode kept.
bool Rewrite(const std::filesystem::path& wall, const std::vector<Line>& lines, size_t cap,
             std::string& why) {
  const std::filesystem::path temp = wall.string() + ".TMP";
  unlink(temp.c_str());  // a leftover of a node that died mid-rewrite: the lock is ours now
  std::string bytes;
  for (size_t i = lines.size() > cap ? lines.size() - cap : 0; i < lines.size(); ++i)
    bytes += Format(lines[i]);
  struct stat st {};
  const mode_t mode = stat(wall.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0600;
  const Fd fd(open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode));
  if (fd.get() < 0 || !WriteAll(fd.get(), bytes) || fsync(fd.get()) != 0 ||
      rename(temp.c_str(), wall.c_str()) != 0) {
    why = Why("cannot rewrite", wall);
    unlink(temp.c_str());
    return false;
  }
  return true;
}

}  // namespace

bool WallFile::Read(size_t count, std::vector<Line>& lines, std::string& why) const {
  lines.clear();
  const Fd lock(Lock(lock_, LOCK_SH, lock_wait_, why));
  if (lock.get() < 0) return false;
  std::string bytes;
  if (!ReadAll(wall_, bytes, why)) return false;
  lines = LinesOf(bytes);
  if (lines.size() > count) lines.erase(lines.begin(), lines.end() - static_cast<long>(count));
  return true;
}

bool WallFile::Add(const Line& line, std::string& why) const {
  const Fd lock(Lock(lock_, LOCK_EX, lock_wait_, why));
  if (lock.get() < 0) return false;
  {
    const Fd fd(open(wall_.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    struct stat st {};
    if (fd.get() < 0 || fstat(fd.get(), &st) != 0) {
      why = Why("cannot open", wall_);
      return false;
    }
    // A torn last line (a power cut) is cut off first: ended with an LF instead, what is left
    // of it could still read as a line, and be shown as if it were whole.
    const off_t whole = WholeLinesEnd(fd.get(), st.st_size);
    if (whole < 0 || (whole < st.st_size && ftruncate(fd.get(), whole) != 0)) {
      why = Why("cannot cut a torn last line off", wall_);
      return false;
    }
    if (!WriteAll(fd.get(), Format(line))) {
      why = Why("cannot write", wall_);
      if (ftruncate(fd.get(), whole) != 0) why += " (and cannot cut it back)";
      return false;
    }
  }
  // The line is added either way; a cap that could not be kept leaves its reason in `why`
  // for the sysop's log, and waits for the next line.
  std::string bytes;
  if (!ReadAll(wall_, bytes, why)) return true;
  const std::vector<Line> lines = LinesOf(bytes);
  if (lines.size() > cap_) Rewrite(wall_, lines, cap_, why);
  return true;
}

}  // namespace wall
