// The round trip every drop-file codec must survive: parse, format, parse the result and
// format again; the second write-back equals the first.
#pragma once

#include <string>
#include <string_view>

#include "fuzz_input.h"
#include "lintel/dropfile/codec.h"
#include "lintel/failure.h"

namespace fuzz {

inline lintel::CodecSettings DropSettings(std::string path) {
  return {
      std::move(path), {2026, 12, 21, 11, 24, 35}, {"DOOR.SYS", "BBS", "JANE", "DOE", "2", "3"}};
}

// What the door writes back after reading these bytes.
inline std::string WriteBack(lintel::ParseFn parse, lintel::FormatFn format,
                             const lintel::CodecSettings& settings, std::string_view bytes) {
  lintel::Caller s;
  lintel::DropFileMemory kept;
  parse(bytes, settings, s, kept);
  return format(s, kept, settings);
}

// A file the reader refuses (too short, a bad number) ends the door by its trap: no write-back.
inline void RoundTrip(lintel::ParseFn parse, lintel::FormatFn format, const std::string& path,
                      std::string_view bytes) {
  const lintel::CodecSettings settings = DropSettings(path);
  std::string first;
  try {
    first = WriteBack(parse, format, settings, bytes);
  } catch (const lintel::RuntimeFailure&) {
    return;
  }
  std::string second;
  try {
    second = WriteBack(parse, format, settings, first);
  } catch (const lintel::RuntimeFailure&) {
    Expect(false, "the door cannot read back what it wrote", first);
  }
  Expect(first == second, "the second write-back differs from the first", first, second);
}

}  // namespace fuzz
