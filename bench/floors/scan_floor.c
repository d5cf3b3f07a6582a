/* The floor of the record scans: a plain mmap + memmem of the whole record file for each
   pattern. Reads one query a line on standard input, "FILE<TAB>PATTERN<TAB>PATTERN...", maps
   the file afresh, counts every occurrence of every pattern with memmem, unmaps it and
   answers "COUNT\n" on standard output: a round trip on pipes, as the door's is. */
#define _GNU_SOURCE
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

static long CountIn(const char* base, size_t size, const char* pattern, size_t length) {
  long found = 0;
  const char* at = base;
  const char* end = base + size;
  while (length > 0 && (size_t)(end - at) >= length) {
    const char* hit = memmem(at, (size_t)(end - at), pattern, length);
    if (hit == NULL) break;
    ++found;
    at = hit + 1;
  }
  return found;
}

static long Query(char* line) {
  char* fields[64];
  int n = 0;
  for (char* f = strtok(line, "\t\n"); f != NULL && n < 64; f = strtok(NULL, "\t\n"))
    fields[n++] = f;
  if (n < 2) return -1;
  const int fd = open(fields[0], O_RDONLY);
  struct stat st;
  if (fd < 0 || fstat(fd, &st) != 0 || st.st_size == 0) {
    if (fd >= 0) close(fd);
    return -1;
  }
  const size_t size = (size_t)st.st_size;
  void* map = mmap(NULL, size, PROT_READ, MAP_PRIVATE, fd, 0);
  close(fd);
  if (map == MAP_FAILED) return -1;
  long found = 0;
  for (int i = 1; i < n; ++i) found += CountIn(map, size, fields[i], strlen(fields[i]));
  munmap(map, size);
  return found;
}

int main(void) {
  static char line[65536];
  while (fgets(line, sizeof line, stdin) != NULL) {
    printf("%ld\n", Query(line));
    fflush(stdout);
  }
  return 0;
}
