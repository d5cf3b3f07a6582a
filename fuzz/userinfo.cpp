// USERINFO.DAT and the DOOR.SYS beside it, read in the door's order: the USERINFO.DAT written
// back reads back to the same bytes. Input: DOOR.SYS, separator, USERINFO.DAT.
#include "drop_file_round_trip.h"
#include "lintel/dropfile/formats.h"

namespace {
std::string WriteBack(const std::string& door_sys, const std::string& userinfo) {
  const lintel::CodecSettings settings = fuzz::DropSettings("USERINFO.DAT");
  lintel::Caller s;
  lintel::DropFileMemory kept;
  lintel::ParseDoorSys(door_sys, settings, s, kept);
  lintel::ParseUserinfo(userinfo, settings, s, kept);
  return lintel::FormatUserinfo(s, kept, settings);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<std::string> files = fuzz::Split(fuzz::Bytes(data, size), 2);
  std::string first;
  try {
    first = WriteBack(files[0], files[1]);
  } catch (const lintel::RuntimeFailure&) {
    return 0;
  }
  std::string second;
  try {
    second = WriteBack(files[0], first);
  } catch (const lintel::RuntimeFailure&) {
    fuzz::Expect(false, "the door cannot read back what it wrote", first);
  }
  fuzz::Expect(first == second, "the second write-back differs from the first", first, second);
  return 0;
}
