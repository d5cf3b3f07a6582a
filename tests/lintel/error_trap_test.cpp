// The error trap: its local screen, the LINTEL.ERR lines and the end of the program.
#include <gtest/gtest.h>

#include "curalex/application.h"
#include "support/door_harness.h"

namespace {

using fakes::DoorHarness;

// The trap does not return to its caller, so each call runs inside ExitCode, which hands back the
// code the door ended with. Here a caller is connected first, which makes the failure a run-time
// one; the next test raises one without that step and gets the set-up code instead.
TEST(ErrorTrap, LogsAndShowsTheFailure) {
  DoorHarness h;
  h.ConnectCaller();
  EXPECT_EQ(fakes::ExitCode([&] { h.door.ErrorTrap(53, 30); }), lintel::exit_code::kRunTimeFailure);
  // The clock runs through the trap's 2-second pause before the line is written.
  EXPECT_EQ(h.Read("LINTEL.ERR"), "Lintel: ERROR #  53  in Line 30  ON 12-21-2026 AT 11:24:36\r\n");
  EXPECT_EQ(h.screen.At(8, 20 + 2).attr, 207);
  // Columns count from 1 in At but from 0 in the row's string, so index 19 is column 20. The
  // message takes 14 characters and two blanks follow, which puts "Aborting" at index 35, the
  // column 36 tested below.
  EXPECT_EQ(h.Row(20).substr(19, 31), "File not found  Aborting.......");
  EXPECT_EQ(h.screen.At(20, 20).attr, 0x8C);  // blinking light red
  EXPECT_EQ(h.screen.At(20, 36).attr, 0x0F);
  EXPECT_EQ(h.screen.Bells(), 1);
  EXPECT_EQ(h.TakeSent(), "");  // the caller sees nothing of it
}

TEST(ErrorTrap, UnknownNumbersAndTwoRuns) {
  DoorHarness h;  // before start-up is over: a set-up failure
  EXPECT_EQ(fakes::ExitCode([&] { h.door.ErrorTrap(8, 0); }), lintel::exit_code::kSetupFailed);
  EXPECT_EQ(h.Row(20).substr(19, 15), "Undefined error");
  // A second door on the same platform shares the first one's clock and folder. Its line is
  // therefore added after the first, and its time is two seconds later because its own pause has
  // run as well.
  lintel::Door second(h.platform, {});
  EXPECT_EQ(fakes::ExitCode([&] { second.ErrorTrap(61, 9940); }), lintel::exit_code::kSetupFailed);
  EXPECT_EQ(h.Read("LINTEL.ERR"),
            "Lintel: ERROR #  8  in Line 0  ON 12-21-2026 AT 11:24:36\r\n"
            "Lintel: ERROR #  61  in Line 9940  ON 12-21-2026 AT 11:24:38\r\n");
}

TEST(ErrorTrap, ModuleTrapTakesItsCheckpoint) {
  DoorHarness h;
  // The failure carries only its number. The module given to Trap supplies both the line number in
  // the log, 180, and the exit code.
  EXPECT_EQ(fakes::ExitCode([&] {
              h.door.Trap(lintel::Module::Putsys, [] { throw lintel::RuntimeFailure{61}; });
            }),
            lintel::exit_code::kWriteBackFailed);
  EXPECT_NE(h.Read("LINTEL.ERR").find("ERROR #  61  in Line 180 "), std::string::npos);
}

TEST(ErrorTrap, AFileFailureNamesTheFileAndTheReason) {
  DoorHarness h;
  EXPECT_EQ(fakes::ExitCode([&] {
              // ENOENT is turned into error 53, and the path and the system's reason go on an
              // indented line of their own.
              h.door.Trap(lintel::Module::Getsys, [] {
                throw platform::FileError{"/bbs/node3/DOOR.SYS", ENOENT};
              });
            }),
            lintel::exit_code::kSetupFailed);
  const std::string log = h.Read("LINTEL.ERR");
  EXPECT_NE(log.find("ERROR #  53  in Line 20  ON 12-21-2026 AT 11:24:36\r\n"
                     "  /bbs/node3/DOOR.SYS: No such file or directory\r\n"),
            std::string::npos)
      << log;
}

// A failure in the application: curalex.dat cannot be opened while the caller diagnoses.
std::string ApplicationFailure(const std::string& command_line) {
  DoorHarness h(command_line);
  // A folder of that name makes the open fail whatever the file permissions are.
  std::filesystem::create_directory(h.Path("curalex.dat"));
  h.keyboard.Type("\r\ra", 3000);
  h.keyboard.Type("fever\rcough\r", 3000);
  curalex::Application app(h.door);
  EXPECT_EQ(fakes::ExitCode([&] { app.Run(); }), lintel::exit_code::kRunTimeFailure);
  return h.Read("LINTEL.ERR");
}

TEST(ErrorTrap, ApplicationFailureLogsTheSystemReportFirst) {
  const std::string log = ApplicationFailure("LOCAL");
  EXPECT_EQ(log.substr(0, 24), " Dos Version :  6  1 \r\n ");
  EXPECT_NE(log.find(" Share.EXE Active.\r\nLintel: ERROR #  75  in Line 0  ON "),
            std::string::npos);
  // With this switch the log starts at once with the error line, so no system report comes before
  // it.
  const std::string quiet = ApplicationFailure("local /qemm");
  EXPECT_EQ(quiet.substr(0, 21), "Lintel: ERROR #  75  ");
}

}  // namespace
