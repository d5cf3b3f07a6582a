/* The echo floor: read a byte, write it back, until the input ends; the least an echo of a
 * typed key can cost on the line it is given (a pipe, a pty or a TCP socket on descriptors 0
 * and 1). On a terminal it first makes the line raw, as the door does, so the line discipline
 * echoes nothing itself; then it writes one '+' to say it is ready. */
#include <termios.h>
#include <unistd.h>

int main(void) {
  struct termios t;
  char c = '+';
  if (isatty(0) && tcgetattr(0, &t) == 0) {
    cfmakeraw(&t);
    if (tcsetattr(0, TCSANOW, &t) != 0) return 1;
  }
  if (write(1, &c, 1) != 1) return 1;
  while (read(0, &c, 1) == 1)
    if (write(1, &c, 1) != 1) return 1;
  return 0;
}
