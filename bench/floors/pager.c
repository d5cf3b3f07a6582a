/* The least a pager can cost: the pages a door sent, loaded from a file, written one per key.
   Usage: pager PAGES. PAGES holds each page as a 4-byte length (little-endian) and its bytes.
   The first page is written at once (the screen before the first key); then each byte read
   from standard input writes the next page to standard output in one write(). Ends after the
   last page or at the end of the input. */
#include <fcntl.h>
#include <stdint.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

static int WriteAll(const unsigned char* bytes, size_t length) {
  while (length > 0) {
    const ssize_t n = write(1, bytes, length);
    if (n <= 0) return -1;
    bytes += n;
    length -= (size_t)n;
  }
  return 0;
}

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const int fd = open(argv[1], O_RDONLY);
  struct stat st;
  if (fd < 0 || fstat(fd, &st) != 0) return 1;
  const size_t size = (size_t)st.st_size;
  unsigned char* pages = malloc(size + 1);
  if (pages == NULL) return 1;
  size_t have = 0;
  while (have < size) {
    const ssize_t n = read(fd, pages + have, size - have);
    if (n <= 0) return 1;
    have += (size_t)n;
  }
  close(fd);
  size_t at = 0;
  int first = 1;
  char key;
  while (at + 4 <= size && (first || read(0, &key, 1) == 1)) {
    const size_t length = (size_t)pages[at] | (size_t)pages[at + 1] << 8 |
                          (size_t)pages[at + 2] << 16 | (size_t)pages[at + 3] << 24;
    at += 4;
    if (length > size - at || WriteAll(pages + at, length) != 0) return 1;
    at += length;
    first = 0;
  }
  return 0;
}
