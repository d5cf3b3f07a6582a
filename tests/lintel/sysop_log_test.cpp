// The sysop's log alone: LINTEL.ERR in a folder, a recording reporter, the fake clock.
#include "lintel/door/sysop_log.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "support/door_harness.h"

namespace {

using fakes::CrLf;
using lintel::SysopLog;

struct Log : ::testing::Test {
  std::string Read(const std::string& name) const { return fakes::ReadFile(dir.path() / name); }
  SysopLog Make(bool creates_files, platform::SetupReporter* to = nullptr) {
    return SysopLog(files, dir.path(), to, time, creates_files);
  }

  fakes::TempDir dir;
  fakes::RecordingFileSystem files;
  fakes::FakeClock clock;  // 12-21-2026 11:24:35
  lintel::Caller s;
  lintel::DoorSettings settings;
  lintel::TimeAccount time{clock, s, settings};
  fakes::RecordingReporter reporter;
  SysopLog log{files, dir.path(), &reporter, time, true};
};

// What a sysop must know goes to both places; the application's lines to the file only.
TEST_F(Log, SetUpProblemsGoToTheFileAndStandardErrorAndAppendToTheFileOnly) {
  log.SetUpProblem("Unknown switch /PORT=2 ignored");
  clock.Advance(5000);
  log.SetUpProblem("Error reading PCBOARD.SYS", "/bbs/PCBOARD.SYS",
                   "holds 5 bytes; its record has 128");
  log.Append({" Dos Version : 6  1 ", " Share.EXE Active."});
  log.ForSysop({"Lintel: ERROR #  53  in Line 30  ON 12-21-2026 AT 11:24:40"});
  const std::vector<std::string> problems = {
      "Lintel: SETUP ON 12-21-2026 AT 11:24:35  Unknown switch /PORT=2 ignored",
      "Lintel: SETUP ON 12-21-2026 AT 11:24:40  Error reading PCBOARD.SYS",
      "  /bbs/PCBOARD.SYS: holds 5 bytes; its record has 128",
      "Lintel: ERROR #  53  in Line 30  ON 12-21-2026 AT 11:24:40"};
  EXPECT_EQ(Read("LINTEL.ERR"), CrLf({problems[0], problems[1], problems[2], " Dos Version : 6  1 ",
                                      " Share.EXE Active.", problems[3]}));
  EXPECT_EQ(reporter.problems, problems);
  EXPECT_TRUE(reporter.results.empty());
}

// The log is only ever appended to, under the name it already has in the folder.
TEST_F(Log, AnExistingLogIsAppendedToWhateverItsCase) {
  fakes::WriteFile(dir.path() / "lintel.err", "older\r\n");
  log.Append({"newer"});
  EXPECT_EQ(Read("lintel.err"), "older\r\nnewer\r\n");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "LINTEL.ERR"));
}

// /CHECK writes nothing, yet the sysop still reads its problems and its report.
TEST_F(Log, UnderCheckNoFileIsCreatedAndTheReportsStillCome) {
  SysopLog check = Make(false, &reporter);
  check.SetUpProblem("Unknown switch /X ignored");
  check.Append({"a system report line"});
  check.Result("Caller:        JOHN DOE");
  EXPECT_TRUE(files.changes.empty());
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "LINTEL.ERR"));
  EXPECT_EQ(reporter.problems,
            std::vector<std::string>{
                "Lintel: SETUP ON 12-21-2026 AT 11:24:35  Unknown switch /X ignored"});
  EXPECT_EQ(reporter.results, std::vector<std::string>{"Caller:        JOHN DOE"});
}

// A log that cannot be written (a full disk) ends nothing; standard error still has the line,
// and a door without a reporter says nothing.
TEST_F(Log, ALogThatCannotBeWrittenIsPassedOver) {
  files.faults.push_back({fakes::RecordingFileSystem::Kind::Append, "LINTEL.ERR", ENOSPC});
  log.SetUpProblem("Fossil driver not initialized!");
  log.SetUpProblem("Fossil driver not initialized!");
  // That the log is not written (once), and each message.
  ASSERT_EQ(reporter.problems.size(), 3u);
  EXPECT_NE(reporter.problems[0].find("LINTEL.ERR is not written: "), std::string::npos);
  EXPECT_EQ(Read("LINTEL.ERR"), "");

  SysopLog silent = Make(true);
  files.faults.clear();
  silent.SetUpProblem("Fossil driver not initialized!");
  silent.Result("nowhere");
  EXPECT_EQ(Read("LINTEL.ERR"),
            "Lintel: SETUP ON 12-21-2026 AT 11:24:35  Fossil driver not initialized!\r\n");
}

}  // namespace
