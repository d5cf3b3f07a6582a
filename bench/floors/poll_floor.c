/* The floor of an idle node: a process that blocks in poll() with nothing to wait for and
   no timeout until it is killed. It never wakes, and its memory is what any dynamically
   linked C program costs. */
#include <poll.h>

int main(void) {
  for (;;) poll(0, 0, -1);
}
