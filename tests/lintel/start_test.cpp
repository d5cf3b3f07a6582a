// Door start-up: command line, configuration file, reader choice, mode and terminal probe.
#include <gtest/gtest.h>

#include "support/door_harness.h"

namespace {

using fakes::CrLf;
using fakes::DoorHarness;

std::vector<std::string> DoorSys(const std::string& port = "COM1:", const std::string& rate = "2400") {
  std::vector<std::string> lines(52, "");
  lines[0] = port;
  lines[1] = rate;
  lines[5] = "Y";
  lines[9] = "JOHN DOE";
  lines[18] = "45";
  lines[19] = "GR";
  return lines;
}

void Configure(DoorHarness& h, const std::string& drop_path) {
  h.Write("door.cfg", CrLf({drop_path, "  Test BBS ", " Jane ", "Sysop"}));
}

TEST(StartDoor, LocalInAnyCaseGivesTheLocalValues) {
  for (const char* cl : {"local", "LOCAL", "door.cfg Local"}) {
    DoorHarness h(cl);
    h.door.StartDoor();
    auto& s = h.s();
    EXPECT_EQ(s.UserName, "SysOp");
    EXPECT_EQ(s.TimeLeftAtEntry, 999);
    EXPECT_EQ(s.LocalMode, 1);
    EXPECT_EQ(s.BaudRate, "LOCAL");
    EXPECT_EQ(s.LastCallDate, "122126");
    EXPECT_EQ(s.LogonTime, "11:24");
    EXPECT_EQ(s.DropFileKind, lintel::DropFileKind::None);
    EXPECT_EQ(s.DoorStarted, 1);
    EXPECT_EQ(h.transports.opens, 0);
  }
}

// A switch counts only as a whole argument: a door installed under /usr/local is a BBS call.
TEST(StartDoor, APathHoldingTheLettersOfASwitchIsStillAPath) {
  DoorHarness h("MYLOCAL.CFG");
  h.Write("MYLOCAL.CFG", CrLf({"door.sys", "Test BBS", "Jane", "Sysop"}));
  h.Write("DOOR.SYS", CrLf(DoorSys()));
  h.door.StartDoor();
  EXPECT_EQ(h.s().UserName, "JOHN DOE");
  EXPECT_EQ(h.s().LocalMode, 0);
  EXPECT_EQ(h.s().DropFileKind, lintel::DropFileKind::DoorSys);
}

TEST(CommandLine, SwitchesAreWholeArgumentsInAnyCase) {
  using lintel::CommandLine;
  struct Case {
    std::vector<std::string> args;
    std::string path;
    bool local, fossil, qemm;
    CommandLine::IrqSource irq;
    int16_t digits;
    std::vector<std::string> unknown;
  } cases[] = {
      {{"/usr/local/curalex/door.cfg", "/FD"}, "/usr/local/curalex/door.cfg", false, true, false,
       CommandLine::IrqSource::None, 0, {}},
      {{"/bbs/FD/QEMM/door.cfg"}, "/bbs/FD/QEMM/door.cfg", false, false, false, CommandLine::IrqSource::None, 0, {}},
      {{"local"}, "", true, false, false, CommandLine::IrqSource::None, 0, {}},
      {{"door.cfg", "/fd", "/qemm", "/12"}, "door.cfg", false, true, true, CommandLine::IrqSource::Digits, 12, {}},
      {{"door.cfg", "/5", "/%irq%"}, "door.cfg", false, false, false, CommandLine::IrqSource::Environment, 5, {}},
      {{"door.cfg", "/123", "/FDX", "extra"}, "door.cfg", false, false, false, CommandLine::IrqSource::None, 0,
       {"/123", "/FDX", "extra"}},
      {{}, "", false, false, false, CommandLine::IrqSource::None, 0, {}},
  };
  for (const Case& c : cases) {
    const CommandLine cl = CommandLine::Parse(c.args);
    const std::string what = c.args.empty() ? "(none)" : c.args[0];
    EXPECT_EQ(cl.config_path, c.path) << what;
    EXPECT_EQ(cl.local, c.local) << what;
    EXPECT_EQ(cl.fossil, c.fossil) << what;
    EXPECT_EQ(cl.qemm, c.qemm) << what;
    EXPECT_EQ(cl.irq_source, c.irq) << what;
    EXPECT_EQ(cl.irq_digits, c.digits) << what;
    EXPECT_EQ(cl.unknown, c.unknown) << what;
  }
}

TEST(StartDoor, InterruptLineAndFossilOptions) {
  struct Case {
    std::string cl;
    int16_t irq, fossil;
  } cases[] = {{"door.cfg /5", 5, 0}, {"door.cfg /FD", 0, 1}, {"door.cfg /%IRQ%", 7, 0}, {"door.cfg", 0, 0}};
  for (const Case& c : cases) {
    DoorHarness h(c.cl);
    h.env.vars["IRQ"] = "7";
    Configure(h, "door.sys");
    h.Write("DOOR.SYS", CrLf(DoorSys()));
    h.door.StartDoor();
    EXPECT_EQ(h.s().IrqNumber, c.irq) << c.cl;
    EXPECT_EQ(h.s().FossilMode, c.fossil) << c.cl;
  }
}

TEST(StartDoor, ConfigurationAndLowerCasePathWithPlaceholders) {
  DoorHarness h("door.cfg /FD");
  h.env.vars["PCBDIR"] = h.dir.path().string();
  h.env.vars["PCBNODE"] = "2";
  std::filesystem::create_directory(h.Path("node2"));
  Configure(h, "  %pcbdir%/Node%PCBNODE%/door.sys ");
  fakes::WriteFile(h.Path("node2") / "door.sys", CrLf(DoorSys()));
  h.door.StartDoor();
  auto& s = h.s();
  EXPECT_EQ(s.DropFileKind, lintel::DropFileKind::DoorSys);
  EXPECT_EQ(s.BbsName, "Test BBS");
  EXPECT_EQ(s.SysopName, "Jane Sysop");
  EXPECT_EQ(s.FirstName, "JOHN");
  EXPECT_EQ(s.LocalMode, 0);
  EXPECT_EQ(s.FossilStatus, lintel::kFossilPresent);
  EXPECT_TRUE(h.door.port().IsOpen());
}

TEST(StartDoor, ConnectRateLocalMakesALocalCall) {
  DoorHarness h("door.cfg");
  Configure(h, "DOOR.SYS");
  h.Write("DOOR.SYS", CrLf(DoorSys("COM2:", "LOCAL")));
  h.door.StartDoor();
  EXPECT_EQ(h.s().LocalMode, 1);
  EXPECT_EQ(h.transports.opens, 0);
}

TEST(StartDoor, TerminalAnsweringTheSecondProbeIsAnsi) {
  DoorHarness h;
  h.ConnectCaller(false, false);
  h.transports.line().answers_ansi = true;
  h.transports.line().answer_after_probes = 2;
  h.door.DetectTerminal();
  EXPECT_EQ(h.s().AnsiEnabled, lintel::kTrue);
  EXPECT_EQ(h.transports.line().probes, 2);

  DoorHarness silent;
  silent.ConnectCaller(false, false);
  silent.door.DetectTerminal();
  EXPECT_EQ(silent.s().AnsiEnabled, 0);
  EXPECT_EQ(silent.transports.line().probes, 2);
}

TEST(StartDoor, MissingConfigurationAndUnknownDropFile) {
  DoorHarness none("");
  EXPECT_EQ(fakes::ExitCode([&] { none.door.StartDoor(); }), 0);
  EXPECT_EQ(none.Row(20).substr(19, 41), "No Configuration file has been specified!");

  DoorHarness unknown("door.cfg");
  Configure(unknown, "C:/BBS/WHATEVER.TXT");
  EXPECT_EQ(fakes::ExitCode([&] { unknown.door.StartDoor(); }), 0);
  EXPECT_NE(unknown.Row(2).find("Configuration error!  You must specify the path to one of the following:"),
            std::string::npos);
  EXPECT_NE(unknown.Row(4).find("DORINFOx.DEF, SFDOORS.DAT, GTUSER.BBS or TRIBBS.SYS"), std::string::npos);
}

TEST(StartDoor, MissingDropFileAndShortConfigurationFailThroughTheTrap) {
  DoorHarness h("door.cfg");
  Configure(h, "DOOR.SYS");
  EXPECT_EQ(fakes::ExitCode([&] { h.door.StartDoor(); }), 0);
  EXPECT_EQ(h.Read("LINTEL.ERR"), "Lintel: ERROR #  53  in Line 30  ON 12-21-2026 AT 11:24:40\r\n");

  DoorHarness short_config("door.cfg");
  short_config.Write("door.cfg", CrLf({"DOOR.SYS", "BBS"}));
  EXPECT_EQ(fakes::ExitCode([&] { short_config.door.StartDoor(); }), 0);
  EXPECT_NE(short_config.Read("LINTEL.ERR").find("ERROR #  62 "), std::string::npos);
}

TEST(StartDoor, FossilNotAnsweringEndsTheCall) {
  DoorHarness h("door.cfg /FD");
  Configure(h, "DOOR.SYS");
  h.Write("DOOR.SYS", CrLf(DoorSys()));
  h.transports.fail = true;
  EXPECT_EQ(fakes::ExitCode([&] { h.door.StartDoor(); }), 0);
  EXPECT_NE(h.Row(10).find("Fossil driver not initialized!"), std::string::npos);
}

}  // namespace
