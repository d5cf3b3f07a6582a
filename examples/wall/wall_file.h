// WALL.TXT shared by every node of the door: appends and the cap under an exclusive lock,
// reads under a shared one, each lock waited for only until a deadline.
//
// The lock is taken on WALL.LCK beside the wall (flock), never on WALL.TXT itself, which the
// cap replaces: a lock on a file that a rename has just replaced would lock nothing. A line is
// added with one write on a descriptor opened O_APPEND; a short write (a full disk) is cut
// back off, so the wall never holds a torn line. Past the cap, the oldest lines are dropped by
// writing the rest to WALL.TXT.TMP and renaming it over the wall, still under the lock.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "wall_text.h"

namespace wall {

class WallFile {
 public:
  WallFile(std::filesystem::path wall, std::filesystem::path lock, size_t cap,
           std::chrono::milliseconds lock_wait = std::chrono::seconds(2))
      : wall_(std::move(wall)), lock_(std::move(lock)), cap_(cap), lock_wait_(lock_wait) {}

  // The last `count` lines, oldest first (none for a wall not yet written). False, with the
  // reason in `why`, when the wall could not be read or its lock not had in time.
  bool Read(size_t count, std::vector<Line>& lines, std::string& why) const;
  // Adds the line at the end, then drops the oldest past the cap. False, with the reason, when
  // it was not added (the wall is as it was); true with a reason when it was added but the
  // oldest could not be dropped.
  bool Add(const Line& line, std::string& why) const;

 private:
  std::filesystem::path wall_, lock_;
  size_t cap_;
  std::chrono::milliseconds lock_wait_;
};

}  // namespace wall
