// Text and whole-file reads and atomic writes of drop files.
#include "lintel/dropfile/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "lintel/failure.h"

namespace lintel {

void ThrowFileError(int err, const std::filesystem::path& path) {
  int16_t number = FailureFromErrno(err);
  if (err == ENOENT && path.has_parent_path()) {
    std::error_code ec;
    if (!std::filesystem::is_directory(path.parent_path(), ec)) number = failure::kPathNotFound;
  }
  throw RuntimeFailure{number, -1, path.string(), err};
}

std::string ReadWholeFile(const std::filesystem::path& path) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) ThrowFileError(errno, path);
  std::string data;
  char buffer[8192];
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int err = errno;
      close(fd);
      ThrowFileError(err, path);
    }
    if (n == 0) break;
    data.append(buffer, static_cast<size_t>(n));
  }
  close(fd);
  return data;
}

std::vector<std::string> ReadTextLines(const std::filesystem::path& path) {
  std::string data = ReadWholeFile(path);
  size_t eof = data.find('\x1a');
  if (eof != std::string::npos) data.resize(eof);
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < data.size()) {
    size_t lf = data.find('\n', start);
    size_t end = lf == std::string::npos ? data.size() : lf;
    std::string line = data.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

void WriteFileAtomic(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::path dir = path.has_parent_path() ? path.parent_path() : ".";
  std::string temp = (dir / ("." + path.filename().string() + ".XXXXXX")).string();
  int fd = mkstemp(temp.data());
  if (fd < 0) ThrowFileError(errno, path);
  auto fail = [&](int err) {
    close(fd);
    unlink(temp.c_str());
    ThrowFileError(err, path);
  };
  struct stat old {};
  fchmod(fd, stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644);
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) fail(errno);
    done += static_cast<size_t>(n);
  }
  if (fsync(fd) != 0) fail(errno);
  if (close(fd) != 0) {
    unlink(temp.c_str());
    ThrowFileError(errno, path);
  }
  if (rename(temp.c_str(), path.c_str()) != 0) {
    int err = errno;
    unlink(temp.c_str());
    ThrowFileError(err, path);
  }
  int dfd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    fsync(dfd);
    close(dfd);
  }
}

void WriteTextLinesAtomic(const std::filesystem::path& path, const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  WriteFileAtomic(path, bytes);
}

}  // namespace lintel
