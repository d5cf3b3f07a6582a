// GTUSER.BBS from any bytes: read only (nothing is written back), so the reader must not crash.
#include "drop_file_round_trip.h"
#include "lintel/dropfile/formats.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  lintel::Caller s;
  lintel::DropFileMemory kept;
  try {
    lintel::ParseGtuser(fuzz::Bytes(data, size), fuzz::DropSettings("GTUSER.BBS"), s, kept);
  } catch (const lintel::RuntimeFailure&) {
  }
  return 0;
}
