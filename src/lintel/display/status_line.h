// The pieces of the sysop status block that are pure text: numeric pictures and time keeping.
#pragma once

#include <cstdint>
#include <string>

namespace lintel {

// A BASIC-style numeric picture of "#" positions, with "," putting thousands separators in.
// A number too wide for its field is printed in full with "%" in front.
std::string NumericPicture(int64_t value, const std::string& picture);

struct TimeKeeping {
  int16_t minutes_used;
  int16_t time_left;
};

// now_minute: hours x 60 + minutes of the time of day.
TimeKeeping ComputeTimeKeeping(int now_minute, int door_start_minute, int logon_minute,
                               int time_left_at_entry, int sysop_time_adjust);

}  // namespace lintel
