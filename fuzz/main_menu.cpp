// The caller's byte stream through a whole call over the fakes: start-up, the main menu and
// every feature it leads to, over a small record file; the carrier goes two minutes after the
// caller's keys arrive (the door idles meanwhile, which costs a run its time). Input: one byte of
// terminal choice (bit 0: the terminal answers ANSI; bit 1: /UTF8), then what the caller types
// after the start-up.
#include "curalex/application.h"
#include "fuzz_input.h"
#include "support/door_harness.h"
#include "support/door_sys_fixture.h"
#include "support/records.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  fakes::DoorHarness h((data[0] & 2) != 0 ? "DOOR.CFG /FD /UTF8" : "DOOR.CFG /FD");
  curalex::Application app{h.door};
  h.Write("DOOR.CFG", fakes::CrLf({"DOOR.SYS", "Test BBS", "Jane", "Sysop"}));
  h.Write(
      "DOOR.SYS",
      fakes::CrLf(fakes::DoorSysLines({{1, "COM1:"}, {2, "2400"}, {10, "JOHN DOE"}, {19, "45"}})));
  fakes::WriteRecords(h.Path("curalex.dat"),
                      {fakes::MakeRecord("COMMON COLD", {"SNEEZING", "FEVER"}, {"A VIRUS."}),
                       fakes::MakeRecord("FLU", {"FEVER", "ACHES"})});
  h.transports.line().answers_ansi = (data[0] & 1) != 0;
  h.transports.line().carrier_drop_at = 130'000;
  h.Caller("\r\r" + std::string(fuzz::Bytes(data + 1, size - 1)), 10'000);
  try {
    app.Run();
  } catch (const lintel::DoorExit&) {
  }
  return 0;
}
