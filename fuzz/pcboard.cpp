// A PCBOARD.SYS call from any bytes. Input: PCBOARD.SYS, PCBOARD.DAT and the user record,
// separated by the separator line.
#include "pcboard_stages.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::PcboardRoundTrip(fuzz::Bytes(data, size), false);
  return 0;
}
