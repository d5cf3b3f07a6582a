// The shape of a drop-file codec: parse(bytes, settings) fills the caller's record and what the
// write-back keeps; format(caller, kept, settings) gives the bytes to write back. A codec
// touches no file, screen or clock: the time is one of its settings.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lintel/caller.h"
#include "lintel/dropfile/memory.h"
#include "platform/clock.h"

namespace lintel {

struct CodecSettings {
  std::string path;                 // DropFilePath (DORINFO takes its node from the name)
  platform::LocalTime now;          // the time of the read or the write-back
  std::vector<std::string> config;  // the door configuration file (GTUSER's port and node)
  // The command line names the caller's connection: a local port (COM0) does not make the
  // call local, so the connect rate the file gives is kept.
  bool caller_line_named = false;
};

using ParseFn = void (*)(std::string_view bytes, const CodecSettings& settings, Caller& s,
                         DropFileMemory& kept);
using FormatFn = std::string (*)(const Caller& s, const DropFileMemory& kept,
                                 const CodecSettings& settings);

// The time as the formats write it.
std::string HourMinute(const platform::LocalTime& t);  // hh:mm
int16_t MinuteOfDay(const platform::LocalTime& t);
std::string MmDdYy(const platform::LocalTime& t);

}  // namespace lintel
