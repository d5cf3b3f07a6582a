/* The chat floor: the echo of a caller's chat with the words wrapped, as plainly as it can be
 * done. Reads the file its argument names (what the caller typed) and writes to standard
 * output, in blocks of 64 kB, each byte echoed; when a row of 80 columns fills, the last word of
 * the row is erased (backspace, blank, backspace a character), a line break sent and the word
 * typed again on the new row; a row without a blank just breaks. A second argument echoes
 * the text that many times over, so that the program's start and its first touch of the
 * text's pages weigh little next to the echo. */
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

enum { kColumns = 80, kBlock = 1 << 16 };

/* What a wrap can add to a full block: the erased word, the line break, the word again. */
static char out[kBlock + 4 * kColumns + 2];

static int Flush(size_t* sent) {
  for (size_t done = 0; done < *sent;) {
    const ssize_t n = write(1, out + done, *sent - done);
    if (n <= 0) return 0;
    done += (size_t)n;
  }
  *sent = 0;
  return 1;
}

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const int fd = open(argv[1], O_RDONLY);
  if (fd < 0) return 1;
  const off_t size = lseek(fd, 0, SEEK_END);
  if (size < 0 || lseek(fd, 0, SEEK_SET) != 0) return 1;
  char* in = malloc((size_t)size + 1);
  if (!in) return 1;
  size_t got = 0;
  ssize_t n;
  while (got < (size_t)size && (n = read(fd, in + got, (size_t)size - got)) > 0) got += (size_t)n;
  close(fd);

  const long times = argc > 2 ? atol(argv[2]) : 1;
  char row[kColumns];
  size_t column = 0, sent = 0;
  for (long pass = 0; pass < times; ++pass) {
    for (size_t i = 0; i < got; ++i) {
      if (sent >= kBlock && !Flush(&sent)) return 1;
      out[sent++] = in[i];
      row[column++] = in[i];
      if (column < kColumns) continue;
      size_t blank = kColumns;
      while (blank > 0 && row[blank - 1] != ' ') --blank;
      const size_t tail = blank > 0 ? kColumns - blank : 0;
      for (size_t k = 0; k < tail; ++k) {
        out[sent++] = '\b';
        out[sent++] = ' ';
        out[sent++] = '\b';
      }
      out[sent++] = '\r';
      out[sent++] = '\n';
      for (size_t k = 0; k < tail; ++k) out[sent++] = row[blank + k];
      for (size_t k = 0; k < tail; ++k) row[k] = row[blank + k];
      column = tail;
    }
  }
  free(in);
  return Flush(&sent) ? 0 : 1;
}
