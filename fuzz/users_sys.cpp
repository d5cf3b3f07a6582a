// A USERS.SYS call from any bytes. Input: PCBOARD.SYS, PCBOARD.DAT, the user record and
// USERS.SYS, separated by the separator line.
#include "pcboard_stages.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::PcboardRoundTrip(fuzz::Bytes(data, size), true);
  return 0;
}
