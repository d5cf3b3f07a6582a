/* The start-up floor: the door's conversation up to the main menu with nothing worked out.
 * Each argument names a file of the bytes the door wrote before one of its waits (a probe, a
 * prompt); the program writes each file in turn and between two of them takes one read of
 * the caller's answer. After the last it waits for one more read (a key, or the end of the
 * input) and ends. */
#include <fcntl.h>
#include <unistd.h>

static char buffer[1 << 16];

static int Send(const char* path) {
  const int fd = open(path, O_RDONLY);
  ssize_t n;
  if (fd < 0) return 0;
  while ((n = read(fd, buffer, sizeof buffer)) > 0)
    if (write(1, buffer, (size_t)n) != n) break;
  close(fd);
  return n == 0;
}

int main(int argc, char** argv) {
  char answer[256];
  for (int i = 1; i < argc; ++i) {
    if (!Send(argv[i])) return 1;
    if (read(0, answer, sizeof answer) < 0) return 1;
  }
  return 0;
}
