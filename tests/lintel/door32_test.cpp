// DOOR32.SYS: each line into the caller's record, missing lines, the connection types, the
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

TEST(Door32, EveryLineIntoTheCallersRecord) {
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
      {Door32("0"), "115200", -1, true},  // type 0: standard I/O, a remote call
      {Door32("1"), "115200", 7, true},
      {Door32("2", "0"), "115200", 7, false},  // ASCII
      {Door32("2", "2"), "115200", 7, true},   // AVATAR, RIP and full graphics: ANSI
      {Door32("2", "3"), "115200", 7, true},
      {Door32("2", "4"), "115200", 7, true},
      {{"2", "9"}, "", 9, false},  // the rest missing: empty
      {{}, "", -1, false},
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
  h.platform.inherited_fds.push_back(7);  // the BBS's socket
  h.door.StartDoor();
  EXPECT_EQ(h.s().LocalMode, 0);
  EXPECT_EQ(h.transports.last_kind, platform::LineKind::Descriptor);
  EXPECT_EQ(h.transports.last_which, 7);
  EXPECT_NE(h.Row(24).find("John Q Doe"), std::string::npos);  // on the status line
  EXPECT_EQ(fakes::ExitCode([&] { h.door.EndDoor("N"); }), 0);
  EXPECT_EQ(h.Read("DOOR32.SYS"), CrLf(Door32()));
}

// Line 2 must name a descriptor the door was started with, and never standard error: the
// door's own descriptors (its signal pipe, its monitor socket) and the BBS's log are not the
// caller. Each is a set-up failure that names the line and the value; nothing is opened.
TEST(Door32, AHandleThatIsNoInheritedDescriptorIsASetUpFailure) {
  for (const char* handle : {"7", "2", "abc", "5 junk", "-3"}) {
    DoorHarness h("door.cfg");
    h.Write("door.cfg", CrLf({"DOOR32.SYS", "Test BBS", "Jane", "Sysop"}));
    std::vector<std::string> lines = Door32();
    lines[1] = handle;
    h.Write("DOOR32.SYS", CrLf(lines));
    EXPECT_EQ(fakes::ExitCode([&] { h.door.StartDoor(); }), lintel::exit_code::kSetupFailed)
        << handle;
    EXPECT_NE(h.Read("LINTEL.ERR")
                  .find(h.Path("DOOR32.SYS").string() + " line 2 is \"" + handle + "\": "),
              std::string::npos)
        << h.Read("LINTEL.ERR");
    EXPECT_EQ(h.transports.opens, 0) << handle;
  }
}

// Type 0 (what Linux BBSes write for a stdio door) and a handle of -1 are the caller on
// standard input and output, as /FD; LINTEL_COMM_FD is checked the same way as line 2.
TEST(Door32, TypeZeroAndHandleMinusOneAreStandardIo) {
  for (const char* type : {"0", "2"}) {
    DoorHarness h("door.cfg");
    h.Write("door.cfg", CrLf({"DOOR32.SYS", "Test BBS", "Jane", "Sysop"}));
    std::vector<std::string> lines = Door32(type);
    lines[1] = "-1";
    h.Write("DOOR32.SYS", CrLf(lines));
    h.door.StartDoor();
    EXPECT_FALSE(h.s().LocalMode) << type;
    EXPECT_EQ(h.transports.last_kind, platform::LineKind::HandedOver) << type;
  }
  DoorHarness named("door.cfg");
  named.env.vars["LINTEL_COMM_FD"] = "3";  // the door's own signal pipe, not the BBS's
  named.Write("door.cfg", CrLf({"DOOR32.SYS", "Test BBS", "Jane", "Sysop"}));
  named.Write("DOOR32.SYS", CrLf(Door32("0")));
  EXPECT_EQ(fakes::ExitCode([&] { named.door.StartDoor(); }), lintel::exit_code::kSetupFailed);
  EXPECT_NE(named.Read("LINTEL.ERR").find("LINTEL_COMM_FD is \"3\": no descriptor"),
            std::string::npos);
}

}  // namespace
