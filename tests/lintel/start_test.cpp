// Door start-up: command line, configuration file, reader choice, mode and terminal probe.
#include <gtest/gtest.h>

#include "lintel/door/command_line.h"
#include "support/door_harness.h"
#include "support/door_probe.h"
#include "support/door_sys_fixture.h"

namespace {

using fakes::CrLf;
using fakes::DoorHarness;

// The usual caller's DOOR.SYS with its first two lines, the port and the connect rate, replaced by
// the arguments.
std::vector<std::string> DoorSys(const std::string& port = "COM1:",
                                 const std::string& rate = "2400") {
  return fakes::DoorSysLines({{1, port}, {2, rate}}, fakes::UsualCaller());
}

// Writes the four lines a configuration needs: drop file, BBS name, sysop's first and last name.
// The spaces around the values are deliberate, as start-up has to trim them.
void Configure(DoorHarness& h, const std::string& drop_path) {
  h.Write("door.cfg", CrLf({drop_path, "  Test BBS ", " Jane ", "Sysop"}));
}

TEST(StartDoor, LocalInAnyCaseGivesTheLocalValues) {
  // No door.cfg is written for any of these, so the third one also shows that a local start does
  // not need the configuration it names.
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
    EXPECT_EQ(lintel::DoorProbe(h.door).phase().DoorStarted(), 1);
    // A local call must never open the caller's line.
    EXPECT_EQ(h.transports.opens, 0);
  }
}

// A switch counts only as a whole argument: a door installed under /usr/local is a BBS call.
TEST(StartDoor, APathHoldingTheLettersOfASwitchIsStillAPath) {
  DoorHarness h("MYLOCAL.CFG");
  h.Write("MYLOCAL.CFG", CrLf({"door.sys", "Test BBS", "Jane", "Sysop"}));
  h.Write("DOOR.SYS", CrLf(DoorSys()));
  h.door.StartDoor();
  // The name comes from the drop file; had LOCAL inside the file name been taken for the switch,
  // it would be "SysOp".
  EXPECT_EQ(h.s().UserName, "JOHN DOE");
  EXPECT_EQ(h.s().LocalMode, 0);
  EXPECT_EQ(h.s().DropFileKind, lintel::DropFileKind::DoorSys);
}

TEST(CommandLine, SwitchesAreWholeArgumentsInAnyCase) {
  using lintel::CommandLine;
  // The members from node on have defaults, so a row may stop after its unknown list. A row that
  // needs a later member must fill in those before it, which is why some rows carry empty strings.
  struct Case {
    std::vector<std::string> args;
    std::string path;
    // fossil is set by /connect= as well as by /FD.
    bool local, fossil, qemm;
    // Of two sources the later /%irq% wins in the row that has both, yet the digits 5 stay
    // recorded beside it.
    CommandLine::IrqSource irq;
    // One or two digits after the slash are an interrupt line; three, as in /123, make the switch
    // unknown and leave this 0.
    int16_t digits;
    std::vector<std::string> unknown;
    std::string node = "", drop = "";
    bool check = false, help = false, version = false;
  } cases[] = {
      {{"/usr/local/curalex/door.cfg", "/FD"},
       "/usr/local/curalex/door.cfg",
       false,
       true,
       false,
       CommandLine::IrqSource::None,
       0,
       {}},
      {{"/bbs/FD/QEMM/door.cfg"},
       "/bbs/FD/QEMM/door.cfg",
       false,
       false,
       false,
       CommandLine::IrqSource::None,
       0,
       {}},
      {{"local"}, "", true, false, false, CommandLine::IrqSource::None, 0, {}},
      {{"door.cfg", "/fd", "/qemm", "/12"},
       "door.cfg",
       false,
       true,
       true,
       CommandLine::IrqSource::Digits,
       12,
       {}},
      {{"door.cfg", "/5", "/%irq%"},
       "door.cfg",
       false,
       false,
       false,
       CommandLine::IrqSource::Environment,
       5,
       {}},
      {{"door.cfg", "/123", "/FDX", "extra"},
       "door.cfg",
       false,
       false,
       false,
       CommandLine::IrqSource::None,
       0,
       {"/123", "/FDX", "extra"}},
      {{}, "", false, false, false, CommandLine::IrqSource::None, 0, {}},
      {{"door.cfg", "/connect=127.0.0.1:2323"},
       "door.cfg",
       false,
       true,
       false,
       CommandLine::IrqSource::None,
       0,
       {}},
      // The node and the drop file as BBS packages write door command lines.
      {{"door.cfg", "/FD", "/node=3", "/DROP=/bbs/temp/node3/door.sys"},
       "door.cfg",
       false,
       true,
       false,
       CommandLine::IrqSource::None,
       0,
       {},
       "3",
       "/bbs/temp/node3/door.sys"},
      // A placeholder the BBS left unfilled is no node; unknown switches before the path are
      // not taken for it; digits after a slash stay the interrupt line.
      {{"/X", "-v", "door.cfg", "/NODE={node}", "/DROP=", "/7"},
       "door.cfg",
       false,
       false,
       false,
       CommandLine::IrqSource::Digits,
       7,
       {"/X", "-v", "/NODE={node}", "/DROP="}},
      {{"door.cfg", "/check"},
       "door.cfg",
       false,
       false,
       false,
       CommandLine::IrqSource::None,
       0,
       {},
       "",
       "",
       true},
      {{"--help"},
       "",
       false,
       false,
       false,
       CommandLine::IrqSource::None,
       0,
       {},
       "",
       "",
       false,
       true},
      {{"--version"},
       "",
       false,
       false,
       false,
       CommandLine::IrqSource::None,
       0,
       {},
       "",
       "",
       false,
       false,
       true},
  };
  for (const Case& c : cases) {
    const CommandLine cl = CommandLine::Parse(c.args);
    // An empty argument list has no first element to label a failure with, so it gets a label of
    // its own.
    const std::string what = c.args.empty() ? "(none)" : c.args[0];
    EXPECT_EQ(cl.config_path, c.path) << what;
    EXPECT_EQ(cl.local, c.local) << what;
    EXPECT_EQ(cl.fossil, c.fossil) << what;
    EXPECT_EQ(cl.qemm, c.qemm) << what;
    EXPECT_EQ(cl.irq_source, c.irq) << what;
    EXPECT_EQ(cl.irq_digits, c.digits) << what;
    EXPECT_EQ(cl.unknown, c.unknown) << what;
    EXPECT_EQ(cl.node, c.node) << what;
    EXPECT_EQ(cl.drop_path, c.drop) << what;
    EXPECT_EQ(cl.check, c.check) << what;
    EXPECT_EQ(cl.help, c.help) << what;
    EXPECT_EQ(cl.version, c.version) << what;
    // An empty path is not enough to tell that nothing was given: "local", "--help" and
    // "--version" leave the path empty too.
    EXPECT_EQ(cl.no_arguments, c.args.empty()) << what;
  }
  const CommandLine modern =
      CommandLine::Parse({"door.cfg", "/Telnet", "/UTF8", "/CONNECT=bbs.example:2323"});
  EXPECT_EQ(modern.protocol, CommandLine::Protocol::Telnet);
  EXPECT_EQ(modern.charset, CommandLine::CharsetChoice::Utf8);
  EXPECT_EQ(modern.connect, "bbs.example:2323");
  EXPECT_EQ(CommandLine::Parse({"door.cfg", "/raw", "/cp437"}).protocol,
            CommandLine::Protocol::Raw);
}

TEST(StartDoor, InterruptLineAndFossilOptions) {
  struct Case {
    std::string cl;
    int16_t irq, fossil;
  } cases[] = {
      {"door.cfg /5", 5, 0}, {"door.cfg /FD", 0, 1}, {"door.cfg /%IRQ%", 7, 0}, {"door.cfg", 0, 0}};
  for (const Case& c : cases) {
    DoorHarness h(c.cl);
    // IRQ is set for every case, so the results 5 and 0 show that the variable counts just when
    // /%IRQ% asks for it.
    h.env.vars["IRQ"] = "7";
    Configure(h, "door.sys");
    h.Write("DOOR.SYS", CrLf(DoorSys()));
    h.door.StartDoor();
    EXPECT_EQ(h.settings().IrqNumber, c.irq) << c.cl;
    EXPECT_EQ(h.s().FossilMode, c.fossil) << c.cl;
  }
}

TEST(StartDoor, ConfigurationAndLowerCasePathWithPlaceholders) {
  DoorHarness h("door.cfg /FD");
  h.env.vars["PCBDIR"] = h.dir.path().string();
  h.env.vars["PCBNODE"] = "2";
  std::filesystem::create_directory(h.Path("node2"));
  // Three things must be forgiven here: the spaces around the path, the lower-case variable name,
  // and "Node2" where the folder on disk is "node2".
  Configure(h, "  %pcbdir%/Node%PCBNODE%/door.sys ");
  fakes::WriteFile(h.Path("node2") / "door.sys", CrLf(DoorSys()));
  h.door.StartDoor();
  auto& s = h.s();
  EXPECT_EQ(s.DropFileKind, lintel::DropFileKind::DoorSys);
  EXPECT_EQ(s.BbsName, "Test BBS");
  // The two name lines are trimmed and then joined with one space.
  EXPECT_EQ(s.SysopName, "Jane Sysop");
  EXPECT_EQ(s.FirstName, "JOHN");
  EXPECT_EQ(s.LocalMode, 0);
  EXPECT_EQ(lintel::DoorProbe(h.door).FossilStatus(), lintel::kFossilPresent);
  EXPECT_TRUE(lintel::DoorProbe(h.door).port().IsOpen());
}

// The BBS names the node on the command line: it wins over the environment for the path, and
// the node the drop file holds stays the caller's.
TEST(StartDoor, NodeFromTheCommandLineFillsEveryPlaceholder) {
  DoorHarness h("door.cfg /FD /NODE=3");
  // The environment says 2 but only node3 is created, so start-up succeeds only if the switch
  // wins.
  h.env.vars["PCBNODE"] = "2";
  std::filesystem::create_directory(h.Path("node3"));
  // WCNODEID is not set in this test; /NODE= has to fill it just as it fills PCBNODE, giving
  // node3/DORINFO3.DEF.
  Configure(h, "node%PCBNODE%/DORINFO%WCNODEID%.DEF");
  fakes::WriteFile(h.Path("node3") / "dorinfo3.def",
                   CrLf({"BBS", "JANE", "SYSOP", "COM1", "2400 BAUD,N,8,1", "0", "JOHN", "DOE",
                         "CITY", "1", "30", "45"}));
  h.door.StartDoor();
  // The path is kept in upper case, while the file on disk is dorinfo3.def and is found whatever
  // its case.
  EXPECT_EQ(h.s().DropFilePath, "NODE3/DORINFO3.DEF");
  EXPECT_EQ(h.s().DropFileKind, lintel::DropFileKind::Dorinfo);
  EXPECT_EQ(h.s().NodeNumber, 3);
  EXPECT_TRUE(h.reporter.problems.empty());

  // Without /NODE= the environment gives it, at both places.
  DoorHarness env("door.cfg /FD");
  env.env.vars["PCBNODE"] = "2";
  std::filesystem::create_directory(env.Path("node2"));
  // The same variable stands in two folder names, so both must become 2 for the file to be found.
  Configure(env, "node%PCBNODE%/door%PCBNODE%/DOOR.SYS");
  std::filesystem::create_directory(env.Path("node2") / "door2");
  std::vector<std::string> lines = DoorSys();
  lines[3] = "7";  // the drop file's own node
  fakes::WriteFile(env.Path("node2") / "door2" / "DOOR.SYS", CrLf(lines));
  env.door.StartDoor();
  EXPECT_EQ(env.s().DropFilePath, "NODE2/DOOR2/DOOR.SYS");
  // The 2 from the environment fills in the path and goes no further; the caller's node is the 7
  // read from the file.
  EXPECT_EQ(env.s().NodeNumber, 7);
}

TEST(StartDoor, DropSwitchOverridesLineOne) {
  DoorHarness h("door.cfg /FD /DROP=" + std::string("node5/door.sys"));
  std::filesystem::create_directory(h.Path("node5"));
  Configure(h, "/nowhere/PCBOARD.SYS");
  fakes::WriteFile(h.Path("node5") / "door.sys", CrLf(DoorSys()));
  h.door.StartDoor();
  EXPECT_EQ(h.s().DropFilePath, "NODE5/DOOR.SYS");
  EXPECT_EQ(h.s().DropFileKind, lintel::DropFileKind::DoorSys);
  EXPECT_EQ(h.s().BbsName, "Test BBS");  // the other lines still come from the file
}

TEST(StartDoor, UnknownSwitchIsWarnedAboutAndIgnored) {
  // door.cfg has already been taken as the configuration path, so the later {node} is reported
  // like an unknown switch although it has no slash.
  DoorHarness h("door.cfg /FD /PORT=2 {node}");
  Configure(h, "door.sys");
  h.Write("DOOR.SYS", CrLf(DoorSys()));
  h.door.StartDoor();
  EXPECT_EQ(h.s().DropFileKind, lintel::DropFileKind::DoorSys);
  const std::vector<std::string> warnings = {
      "Lintel: SETUP ON 12-21-2026 AT 11:24:35  Unknown switch /PORT=2 ignored",
      "Lintel: SETUP ON 12-21-2026 AT 11:24:35  Unknown switch {node} ignored"};
  // One line for each unknown argument, in command line order, and the same text goes to the
  // reporter.
  EXPECT_EQ(h.Read("LINTEL.ERR"), CrLf(warnings));
  EXPECT_EQ(h.reporter.problems, warnings);
  EXPECT_EQ(h.transports.line().sent, "");  // a warning is not a failure: no notice to the caller
}

TEST(StartDoor, ConnectRateLocalMakesALocalCall) {
  DoorHarness h("door.cfg");
  Configure(h, "DOOR.SYS");
  // Nothing on the command line asks for local mode here; the word LOCAL in place of the rate in
  // the drop file decides it, and COM2 is left unopened.
  h.Write("DOOR.SYS", CrLf(DoorSys("COM2:", "LOCAL")));
  h.door.StartDoor();
  EXPECT_EQ(h.s().LocalMode, 1);
  EXPECT_EQ(h.transports.opens, 0);
}

TEST(StartDoor, TerminalAnsweringTheSecondProbeIsAnsi) {
  DoorHarness h;
  h.ConnectCaller(false, false);
  h.transports.line().answers_ansi = true;
  // The fake terminal lets the first probe pass unanswered, so giving up after one would miss it.
  h.transports.line().answer_after_probes = 2;
  h.door.DetectTerminal();
  EXPECT_TRUE(h.s().AnsiEnabled);
  EXPECT_EQ(h.transports.line().probes, 2);

  DoorHarness silent;
  silent.ConnectCaller(false, false);
  silent.door.DetectTerminal();
  EXPECT_EQ(silent.s().AnsiEnabled, 0);
  // A terminal that never answers gets two probes and no more, and the caller is then treated as
  // having no ANSI.
  EXPECT_EQ(silent.transports.line().probes, 2);
}

// After ANSI is found, the cursor's move over one three-byte character tells the charset.
TEST(StartDoor, TheCharsetProbeTellsUtf8FromCp437) {
  for (auto charset : {platform::Charset::Utf8, platform::Charset::Cp437}) {
    DoorHarness h;
    h.ConnectCaller(false, false);
    h.transports.line().answers_ansi = true;
    // The charset is set on the fake terminal alone; the door has to find it out from the
    // terminal's answers.
    h.transports.line().terminal.set_charset(charset);
    h.cursor().CursorRow = 5;
    h.cursor().CursorColumn = 21;
    h.door.DetectTerminal();
    // Throws away what the probes sent, so that the search below looks at the displayed character
    // alone.
    h.TakeSent();
    h.door.output().DisplayText("\xc9", {.fg = lintel::Colour::LightGrey});
    const std::string sent = h.TakeSent();
    // Byte C9 is a double-line corner in CP437. A UTF-8 caller must get it as the three bytes E2
    // 95 94, a CP437 caller as the single byte unchanged.
    EXPECT_NE(sent.find(charset == platform::Charset::Utf8 ? "\xe2\x95\x94" : "\xc9"),
              std::string::npos)
        << testing::PrintToString(sent);
  }
}

TEST(StartDoor, MissingConfigurationAndUnknownDropFile) {
  DoorHarness none("");
  EXPECT_EQ(fakes::ExitCode([&] { none.door.StartDoor(); }), lintel::exit_code::kSetupFailed);
  // The message has 41 characters and starts in column 20, which is index 19 in the row's text.
  EXPECT_EQ(none.Row(20).substr(19, 41), "No Configuration file has been specified!");

  DoorHarness unknown("door.cfg");
  // The kind of drop file is chosen by its name, and this one matches none of the known names, so
  // the caller of StartDoor gets the list of accepted files.
  Configure(unknown, "C:/BBS/WHATEVER.TXT");
  EXPECT_EQ(fakes::ExitCode([&] { unknown.door.StartDoor(); }), lintel::exit_code::kSetupFailed);
  EXPECT_NE(unknown.Row(2).find(
                "Configuration error!  You must specify the path to one of the following:"),
            std::string::npos);
  // The list is too long for one row and wraps; its end is looked for two rows below its start.
  EXPECT_NE(unknown.Row(4).find("DORINFOx.DEF, SFDOORS.DAT, GTUSER.BBS, TRIBBS.SYS or DOOR32.SYS"),
            std::string::npos);
}

TEST(StartDoor, MissingDropFileAndShortConfigurationFailThroughTheTrap) {
  DoorHarness h("door.cfg");
  Configure(h, "DOOR.SYS");
  EXPECT_EQ(fakes::ExitCode([&] { h.door.StartDoor(); }), lintel::exit_code::kSetupFailed);
  // Two entries are expected: the set-up message first, then the trap's error with the file's full
  // path. Their times are five seconds apart because the failure screen pauses between them.
  EXPECT_EQ(h.Read("LINTEL.ERR"),
            "Lintel: SETUP ON 12-21-2026 AT 11:24:35  Error reading System File!!\r\n"
            "Lintel: ERROR #  53  in Line 30  ON 12-21-2026 AT 11:24:40\r\n"
            "  " +
                h.Path("DOOR.SYS").string() + ": No such file or directory\r\n");

  DoorHarness short_config("door.cfg");
  // Two lines where four are needed: the file opens, but reading it runs out before the sysop's
  // names.
  short_config.Write("door.cfg", CrLf({"DOOR.SYS", "BBS"}));
  EXPECT_EQ(fakes::ExitCode([&] { short_config.door.StartDoor(); }),
            lintel::exit_code::kSetupFailed);
  EXPECT_NE(short_config.Read("LINTEL.ERR").find("ERROR #  62 "), std::string::npos);
}

TEST(StartDoor, FossilNotAnsweringEndsTheCall) {
  DoorHarness h("door.cfg /FD");
  Configure(h, "DOOR.SYS");
  h.Write("DOOR.SYS", CrLf(DoorSys()));
  // The configuration and drop file are good, so the transport that cannot be opened is the sole
  // reason for the failure.
  h.transports.fail = true;
  EXPECT_EQ(fakes::ExitCode([&] { h.door.StartDoor(); }), lintel::exit_code::kSetupFailed);
  // The sysop must see the cause on the local screen as well as in the exit code.
  EXPECT_NE(h.Row(10).find("Fossil driver not initialized!"), std::string::npos);
}

}  // namespace
