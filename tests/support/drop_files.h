// Drop files in tests: a format's codec on bytes, or the door's reading and write-back.
#pragma once

#include <string>

#include "lintel/dropfile/codec.h"
#include "support/door_harness.h"

namespace fakes {

// The codec's settings for the harness: its drop-file path, its clock's time, its configuration.
lintel::CodecSettings Settings(DoorHarness& h);
// Parses bytes as the drop file `name` into the harness's caller record and kept memory.
void Parse(DoorHarness& h, const std::string& name, const std::string& bytes,
           lintel::ParseFn parse);
// The bytes the format writes back from the harness's caller record and kept memory.
std::string Format(DoorHarness& h, lintel::FormatFn format);
// Through the door: the files of the format named by DropFilePath read, or written back.
void ReadDropFile(DoorHarness& h);
void WriteBack(DoorHarness& h);

}  // namespace fakes
