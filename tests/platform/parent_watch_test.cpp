// The watch on the process that started the door: a parent that goes after the watch wakes a
// wait with no time-out, and one that went before it (while the door was starting) is seen.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/descriptors.h"

namespace {

// A door-like grandchild whose parent exits; it reports 'y' when it saw the parent go.
// watch_first: the watch is set up before the parent goes, else only after.
char ParentGoneSeen(bool watch_first) {
  int report[2], ready[2];
  if (pipe(report) != 0 || pipe(ready) != 0) return '?';
  const pid_t parent = fork();
  if (parent == 0) {
    if (fork() == 0) {
      const pid_t started_by = getppid();
      const int early = watch_first ? platform::WatchParent(started_by) : -1;
      char seen = early >= 0 && !platform::ParentGone(early) ? 'w' : 'n';
      close(ready[1]);  // the parent may go now
      const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (getppid() == started_by && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      if (watch_first) {
        struct pollfd p {
          early, POLLIN, 0
        };
        if (seen == 'w' && poll(&p, 1, 10'000) == 1) seen = 'y';
      } else {
        seen = platform::ParentGone(platform::WatchParent(started_by)) ? 'y' : 'n';
      }
      (void)!write(report[1], &seen, 1);
      _exit(0);
    }
    close(ready[1]);
    char byte;
    (void)!read(ready[0], &byte, 1);  // the grandchild has its parent's number
    _exit(0);
  }
  close(ready[1]);
  close(report[1]);
  waitpid(parent, nullptr, 0);
  struct pollfd p {
    report[0], POLLIN, 0
  };
  char seen = '?';
  if (poll(&p, 1, 20'000) == 1 && read(report[0], &seen, 1) != 1) seen = '?';
  close(report[0]);
  close(ready[0]);
  return seen;
}

TEST(ParentWatch, AParentGoneBeforeOrAfterTheWatchIsSeen) {
  EXPECT_EQ(ParentGoneSeen(true), 'y');
  EXPECT_EQ(ParentGoneSeen(false), 'y');
}

}  // namespace
