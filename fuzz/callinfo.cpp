// CALLINFO.BBS from any bytes: its reader and writer round trip, nothing crashes.
#include "drop_file_round_trip.h"
#include "lintel/dropfile/formats.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::RoundTrip(lintel::ParseCallinfo, lintel::FormatCallinfo, "CALLINFO.BBS",
                  fuzz::Bytes(data, size));
  return 0;
}
