// A whole scripted call (start-up, every feature, the exit) gives the caller the same byte
// stream, byte for byte, as the door of before the wait and write changes: gathering writes,
// sleeping until the next deadline and dropping the pauses nobody needs changed no byte.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "curalex/application.h"
#include "support/door_harness.h"
#include "support/door_sys_fixture.h"
#include "support/records.h"

namespace {

const std::string kCapture = std::string(CURALEX_SOURCE_DIR) + "/tests/fixtures/scripted_call.bin";

TEST(ScriptedCall, TheCallersByteStreamIsUnchanged) {
  fakes::DoorHarness h{"door.cfg /FD"};
  curalex::Application app{h.door};
  h.Write("door.cfg", fakes::CrLf({"DOOR.SYS", "Test BBS", "Jane", "Sysop"}));
  h.Write("DOOR.SYS", fakes::CrLf(fakes::DoorSysLines(fakes::UsualCaller())));
  fakes::WriteRecords(h.Path("curalex.dat"), {fakes::MakeRecord("COLD", {"COUGH", "FEVER"}),
                                              fakes::MakeRecord("FLU", {"FEVER", "ACHES"})});
  h.Write("cur.ans", "\x1b[1;31mTITLE\x1b[0m\r\n\x1a");
  h.transports.line().answers_ansi = true;
  h.presenter.shows = false;
  // Every feature once, then out: keys come late enough for every pause of either door.
  h.Caller(
      "\r\r"
      "a"
      "cough\rfever\r"
      "xxn\r\r"
      "b"
      "1\r"
      "xxy\r"
      "xxn\r\r"
      "c"
      "2\r"
      "xxn\r\r"
      "d"
      "flu\r"
      "xxn\r\r"
      "e",
      20'000);
  EXPECT_EQ(fakes::ExitCode([&] { app.Run(); }), 0);
  const std::string sent = h.TakeSent();
  if (std::getenv("CURALEX_CAPTURE")) {
    std::ofstream(kCapture, std::ios::binary) << sent;
    GTEST_SKIP() << "captured " << sent.size() << " bytes";
  }
  EXPECT_EQ(sent, fakes::ReadFile(kCapture));
}

}  // namespace
