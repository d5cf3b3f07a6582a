// DOOR32.SYS: each line into the call state, missing lines, the connection types, the
// emulations, and a handle that is no open descriptor.
#include <gtest/gtest.h>
#include <unistd.h>

#include "lintel/dropfile/formats.h"
#include "lintel/dropfile/registry.h"
#include "support/door_harness.h"
#include "support/drop_files.h"

namespace {

using fakes::CrLf;
using fakes::DoorHarness;

std::vector<std::string> Door32(const std::string& type = "2", const std::string& emulation = "1") {
  return {type, "7",       "115200", "Mystic-ish BBS 1.12", "42", "John Q Doe", "Jack", "30",
          "45", emulation, "3"};
}

TEST(Door32, EveryLineIntoTheCallState) {
  DoorHarness h;
  fakes::Parse(h, "DOOR32.SYS", CrLf(Door32()) + "a twelfth line\r\n", lintel::ParseDoor32);
  const auto& s = h.s();
  EXPECT_EQ(s.DropFileKind, lintel::DropFileKind::Door32);
  EXPECT_EQ(s.ConnectionType, 2);
  EXPECT_EQ(s.CommHandle, 7);
  EXPECT_EQ(s.BaudRate, "115200");
  EXPECT_EQ(s.BbsSoftware, "Mystic-ish BBS 1.12");
  EXPECT_EQ(s.UserRecordNumber, 42);
  EXPECT_EQ(s.UserName, "John Q Doe");
  EXPECT_EQ(s.FirstName, "John");
  EXPECT_EQ(s.Alias, "Jack");
  EXPECT_EQ(s.SecurityLevel, 30);
  EXPECT_EQ(s.TimeLeftAtEntry, 45);
  EXPECT_TRUE(s.AnsiEnabled);
  EXPECT_EQ(s.NodeNumber, 3);
  EXPECT_TRUE(s.FossilMode);  // the BBS's connection, never closed or opened again
  EXPECT_EQ(s.LogonTime, "11:24");
  EXPECT_EQ(lintel::FindFormatByPath("/BBS/NODE3/DOOR32.SYS")->kind, lintel::DropFileKind::Door32);
  EXPECT_EQ(lintel::FindFormatByKind(lintel::DropFileKind::Door32)->format,
            nullptr);  // no write-back
}

TEST(Door32, ConnectionTypesEmulationsAndMissingLines) {
  struct Case {
    std::vector<std::string> lines;
    std::string rate;
    int32_t handle;
    bool ansi;
  } cases[] = {
      {Door32("0"), "LOCAL", -1, true},  // type 0: a local call
      {Door32("1"), "115200", 7, true},
      {Door32("2", "0"), "115200", 7, false},  // ASCII
      {Door32("2", "2"), "115200", 7, true},   // AVATAR, RIP and full graphics: ANSI
      {Door32("2", "3"), "115200", 7, true},
      {Door32("2", "4"), "115200", 7, true},
      {{"2", "9"}, "", 9, false},  // the rest missing: empty
      {{}, "LOCAL", -1, false},
  };
  for (const Case& c : cases) {
    DoorHarness h;
    fakes::Parse(h, "DOOR32.SYS", CrLf(c.lines), lintel::ParseDoor32);
    const std::string what =
        c.lines.empty() ? "(empty)" : c.lines[0] + "/" + (c.lines.size() > 9 ? c.lines[9] : "-");
    EXPECT_EQ(h.s().BaudRate, c.rate) << what;
    EXPECT_EQ(h.s().CommHandle, c.handle) << what;
    EXPECT_EQ(h.s().AnsiEnabled, c.ansi) << what;
  }
}

// The door starts with the handle of line 2 over everything else; a DOOR32.SYS call is read
// and its file left as it was.
TEST(Door32, TheHandleCarriesTheCallAndTheFileIsLeftAlone) {
  DoorHarness h("door.cfg");
  h.Write("door.cfg", CrLf({"DOOR32.SYS", "Test BBS", "Jane", "Sysop"}));
  h.Write("DOOR32.SYS", CrLf(Door32()));
  h.door.StartDoor();
  EXPECT_EQ(h.s().LocalMode, 0);
  EXPECT_EQ(h.transports.last_kind, platform::LineKind::Descriptor);
  EXPECT_EQ(h.transports.last_which, 7);
  EXPECT_NE(h.Row(24).find("John Q Doe"), std::string::npos);  // on the status line
  EXPECT_EQ(fakes::ExitCode([&] { h.door.EndDoor("N"); }), 0);
  EXPECT_EQ(h.Read("DOOR32.SYS"), CrLf(Door32()));
}

TEST(Door32, AHandleThatIsNoOpenDescriptorIsASetUpFailure) {
  DoorHarness h("door.cfg");
  h.Write("door.cfg", CrLf({"DOOR32.SYS", "Test BBS", "Jane", "Sysop"}));
  h.Write("DOOR32.SYS", CrLf(Door32()));
  h.transports.fail = true;
  EXPECT_EQ(fakes::ExitCode([&] { h.door.StartDoor(); }), lintel::exit_code::kSetupFailed);
  EXPECT_NE(h.Read("LINTEL.ERR").find("DOOR32.SYS line 2, descriptor 7: no open connection"),
            std::string::npos)
      << h.Read("LINTEL.ERR");
}

}  // namespace
