// The caller's bytes straight into one feature over the fakes (the main menu's work done):
// diagnose, browse forward or back, or the keyword search, over a small record file; the
// carrier goes after two minutes. Input: the feature and the terminal (ANSI, colour) in one
// byte, then what the caller types.
#include "curalex/application.h"
#include "fuzz_input.h"
#include "support/door_harness.h"
#include "support/records.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  fakes::DoorHarness h;
  curalex::Application app{h.door};
  h.ConnectCaller((data[0] & 4) != 0, (data[0] & 8) != 0);
  h.door.input().ArrowKeyMode = 1;
  fakes::WriteRecords(h.Path("curalex.dat"),
                      {fakes::MakeRecord("COMMON COLD", {"SNEEZING", "FEVER"}, {"A VIRUS."}),
                       fakes::MakeRecord("FLU", {"FEVER", "ACHES"}, {"INFLUENZA", "SEASONAL"}),
                       fakes::MakeRecord("MEASLES", {"RASH", "FEVER"})});
  h.transports.line().carrier_drop_at = 120'000;
  h.Caller(std::string(fuzz::Bytes(data + 1, size - 1)));
  try {
    switch (data[0] & 3) {
      case 0:
        app.Diagnose();
        break;
      case 1:
        app.Browse(1);
        break;
      case 2:
        app.Browse(-1);
        break;
      case 3:
        app.KeywordSearch();
        break;
    }
  } catch (const lintel::DoorExit&) {
  }
  return 0;
}
