// Where the caller is: the command line, LINTEL_COMM_FD and the drop file, checked against the
// inherited descriptors; a local port in the drop file beside a named line; the bounds on how
// long a node is held (/IDLE=, the BBS gone); failure pauses that end when nobody is left.
#include "lintel/door/caller_line.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/door_harness.h"
#include "support/door_sys_fixture.h"

namespace {

using fakes::CrLf;
using fakes::DoorHarness;
using Where = lintel::CallerLine::Where;

TEST(CallerLine, WhatNamesTheLineAndWhatIsRefused) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::optional<std::string> comm_fd;
    int16_t door32_type;  // -1: not a DOOR32.SYS
    std::string handle;
    std::vector<int> inherited;
    Where where;
    int fd;
    std::string problem;  // the start of it; "" none
  } cases[] = {
      {"serial", {"door.cfg"}, {}, -1, "", {0, 1, 2}, Where::DropFile, -1, ""},
      {"/FD", {"door.cfg", "/FD"}, {}, -1, "", {0, 1, 2}, Where::StandardIo, -1, ""},
      {"/FD, stdin closed",
       {"door.cfg", "/FD"},
       {},
       -1,
       "",
       {1, 2},
       Where::StandardIo,
       -1,
       "not open"},
      {"LINTEL_COMM_FD alone", {"door.cfg"}, "3", -1, "", {0, 1, 2, 3}, Where::CommFd, 3, ""},
      {"LINTEL_COMM_FD not inherited",
       {"door.cfg", "/FD"},
       "4",
       -1,
       "",
       {0, 1, 2},
       Where::CommFd,
       -1,
       "no descriptor"},
      {"LINTEL_COMM_FD=2",
       {"door.cfg", "/FD"},
       "2",
       -1,
       "",
       {0, 1, 2},
       Where::CommFd,
       -1,
       "that is standard error"},
      {"LINTEL_COMM_FD junk",
       {"door.cfg", "/FD"},
       "5 junk",
       -1,
       "",
       {0, 1, 2, 5},
       Where::CommFd,
       -1,
       "not a descriptor number"},
      {"LINTEL_COMM_FD past int's range, narrowed would be 2",
       {"door.cfg", "/FD"},
       "4294967298",
       -1,
       "",
       {0, 1, 2},
       Where::CommFd,
       -1,
       "not a descriptor number"},
      {"DOOR32 handle past int's range, narrowed would be 0",
       {"door.cfg"},
       {},
       2,
       "4294967296",
       {0, 1, 2},
       Where::Handle,
       -1,
       "not a descriptor number"},
      {"/CONNECT=",
       {"door.cfg", "/CONNECT=127.0.0.1:7000"},
       {},
       -1,
       "",
       {0, 1, 2},
       Where::Connect,
       -1,
       ""},
      {"DOOR32 type 0", {"door.cfg"}, {}, 0, "-1", {0, 1, 2}, Where::StandardIo, -1, ""},
      {"DOOR32 type 2, -1", {"door.cfg"}, {}, 2, "-1", {0, 1, 2}, Where::StandardIo, -1, ""},
      {"DOOR32 type 2, -1, /CONNECT=",
       {"door.cfg", "/CONNECT=127.0.0.1:7000"},
       {},
       2,
       "-1",
       {0, 1, 2},
       Where::Connect,
       -1,
       ""},
      {"DOOR32 handle", {"door.cfg", "/FD"}, "9", 2, "5", {0, 1, 2, 5}, Where::Handle, 5, ""},
      {"DOOR32 handle abc",
       {"door.cfg"},
       {},
       2,
       "abc",
       {0, 1, 2},
       Where::Handle,
       -1,
       "not a descriptor number"},
      {"LOCAL", {"LOCAL", "/FD"}, "3", 0, "-1", {0, 1, 2, 3}, Where::DropFile, -1, ""},
  };
  for (const Case& c : cases) {
    lintel::Caller s;
    if (c.door32_type >= 0) {
      s.DropFileKind = lintel::DropFileKind::Door32;
      s.ConnectionType = c.door32_type;
      s.CommHandleText = c.handle;
    }
    const lintel::CallerLine line = lintel::FindCallerLine(lintel::CommandLine::Parse(c.args),
                                                           c.comm_fd, s, "DOOR32.SYS", c.inherited);
    EXPECT_EQ(line.where, c.where) << c.what;
    if (c.problem.empty()) {
      EXPECT_EQ(line.problem, "") << c.what;
      EXPECT_EQ(line.fd, c.fd) << c.what;
    } else {
      EXPECT_EQ(line.problem.rfind(c.problem, 0), 0u) << c.what << ": " << line.problem;
    }
  }
}

// WWIV writes COM0: on every telnet caller's DOOR.SYS: with /FD the call is remote at line 2's
// rate, opens the handed-over line, and the file goes back as the BBS wrote it.
TEST(CallerLine, ComZeroWithANamedLineIsARemoteCall) {
  for (bool named : {true, false}) {
    DoorHarness h(named ? "door.cfg /FD" : "door.cfg");
    h.Write("door.cfg", CrLf({"door.sys", "Test BBS", "Jane", "Sysop"}));
    const std::vector<std::string> lines =
        fakes::DoorSysLines({{1, "COM0:"}, {2, "38400"}, {44, "11:24"}}, fakes::UsualCaller());
    std::string lf;
    for (const std::string& l : lines) lf += l + "\n";
    h.Write("DOOR.SYS", lf);
    h.door.StartDoor();
    EXPECT_EQ(h.s().LocalMode, !named);
    EXPECT_EQ(h.s().BaudRate, named ? "38400" : "LOCAL");
    EXPECT_EQ(h.transports.opens, named ? 1 : 0);
    if (named) {
      EXPECT_NE(h.Row(24).find("(38400) JOHN DOE"), std::string::npos) << h.Row(24);
    }
    EXPECT_EQ(fakes::ExitCode([&] { h.door.EndDoor("N"); }), 0);
    const std::string back = h.Read("DOOR.SYS");  // LF kept, every line, COM0: as read
    EXPECT_EQ(back.find('\r'), std::string::npos);
    EXPECT_EQ(std::count(back.begin(), back.end(), '\n'), 52);
    EXPECT_EQ(back.substr(0, 12), "COM0:\n38400\n");
  }
}

// /IDLE=1 ends a silent call after one minute, with the specified message.
TEST(CallerLine, IdleSwitchSetsTheInactivityLimit) {
  DoorHarness h("door.cfg /FD /IDLE=1");
  h.Write("door.cfg", CrLf({"door.sys", "Test BBS", "Jane", "Sysop"}));
  h.Write("DOOR.SYS", CrLf(fakes::DoorSysLines({}, fakes::UsualCaller())));
  h.settings().InactivityLimit = 15000;  // the application's own, before start-up
  h.door.StartDoor();
  EXPECT_EQ(h.settings().InactivityLimit, 60);
  EXPECT_EQ(fakes::ExitCode([&] { h.door.GetInput(fakes::kLineInput); }), 0);
  EXPECT_NE(h.TakeSent().find("Keyboard timeout after 1.0 minutes . . ."), std::string::npos);
  EXPECT_GE(h.clock.ms(), 60'000);
  EXPECT_LT(h.clock.ms(), 65'000);
  for (const char* bad : {"/IDLE=0", "/IDLE=251", "/IDLE=x", "/IDLE="})
    EXPECT_EQ(lintel::CommandLine::Parse({"door.cfg", bad}).unknown.size(), 1u) << bad;
}

// A BBS that was killed or crashed is noticed at once: the call ends as on a lost carrier,
// with the drop file written back.
TEST(CallerLine, TheBbsGoneEndsTheCallAsALostCarrier) {
  DoorHarness h("door.cfg /FD");
  h.Write("door.cfg", CrLf({"door.sys", "Test BBS", "Jane", "Sysop"}));
  const std::string as_written = CrLf(fakes::DoorSysLines({}, fakes::UsualCaller()));
  h.Write("DOOR.SYS", as_written);
  h.platform.parent_gone = [&] { return h.clock.ms() >= 5000; };
  h.door.StartDoor();
  EXPECT_EQ(fakes::ExitCode([&] { h.door.GetInput(fakes::kLineInput); }), 0);
  EXPECT_LT(h.clock.ms(), 16'000);            // within one of the wait's longest sleeps
  EXPECT_NE(h.Read("DOOR.SYS"), as_written);  // written back (the logon time filled in)
}

// The same while the sysop types into a field of the editor during a call: the BBS's going
// ends the call, where the wait would otherwise wake at once for good and never end.
TEST(CallerLine, TheBbsGoneEndsTheSysopsFieldInput) {
  DoorHarness h("door.cfg /FD");
  h.Write("door.cfg", CrLf({"door.sys", "Test BBS", "Jane", "Sysop"}));
  const std::string as_written = CrLf(fakes::DoorSysLines({}, fakes::UsualCaller()));
  h.Write("DOOR.SYS", as_written);
  h.door.StartDoor();
  const int64_t gone_at = h.clock.ms() + 5000;
  h.platform.parent_gone = [&] { return h.clock.ms() >= gone_at; };
  EXPECT_EQ(fakes::ExitCode([&] { h.door.LocalLineInput("?", 5); }), 0);
  EXPECT_LT(h.clock.ms(), gone_at + 1000);
  EXPECT_NE(h.Read("DOOR.SYS"), as_written);
}

// A failure screen's pause ends at once when the BBS says stop.
TEST(CallerLine, AFailurePauseEndsOnASignal) {
  DoorHarness h("door.cfg /FD");
  h.Write("door.cfg", CrLf({"door.ini", "Test BBS", "Jane", "Sysop"}));  // no known drop file
  h.platform.pending_signal = [] { return 1; };
  EXPECT_EQ(fakes::ExitCode([&] { h.door.StartDoor(); }), lintel::exit_code::kSetupFailed);
  EXPECT_LT(h.clock.ms(), 100);
}

// ... and on a hang-up: the error trap's pause during a call whose caller has gone.
TEST(CallerLine, AFailurePauseEndsOnAHangUp) {
  DoorHarness h("door.cfg /FD");
  h.ConnectCaller();
  h.transports.line().carrier_drop_at = 1;
  h.clock.Advance(2);
  EXPECT_EQ(fakes::ExitCode([&] { h.door.ErrorTrap(lintel::failure::kFileNotFound, 10); }),
            lintel::exit_code::kRunTimeFailure);
  EXPECT_LT(h.clock.ms(), 100);  // the pause is about 2 s when somebody reads it
}

// The set-up's one-line notice to the caller never goes to a descriptor that did not check
// out: LINTEL_COMM_FD=2 is the BBS's log.
TEST(CallerLine, TheSetUpNoticeNeverGoesToStandardError) {
  DoorHarness h("door.cfg /FD");
  h.env.vars["LINTEL_COMM_FD"] = "2";
  h.Write("door.cfg", CrLf({"door.ini", "Test BBS", "Jane", "Sysop"}));
  EXPECT_EQ(fakes::ExitCode([&] { h.door.StartDoor(); }), lintel::exit_code::kSetupFailed);
  EXPECT_EQ(h.transports.opens, 0);

  DoorHarness stdio("door.cfg /FD");  // where the line checks out, the notice is sent
  stdio.Write("door.cfg", CrLf({"door.ini", "Test BBS", "Jane", "Sysop"}));
  EXPECT_EQ(fakes::ExitCode([&] { stdio.door.StartDoor(); }), lintel::exit_code::kSetupFailed);
  EXPECT_EQ(stdio.transports.opens, 1);
}

}  // namespace
