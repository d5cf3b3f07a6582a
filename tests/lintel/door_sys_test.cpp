// DOOR.SYS: reading every line into the caller's record and writing it back.
#include <gtest/gtest.h>

#include "lintel/dropfile/formats.h"
#include "support/door_harness.h"
#include "support/door_sys_fixture.h"
#include "support/drop_files.h"

namespace {

using fakes::CrLf;
using fakes::DoorHarness;

// Parses whole DOOR.SYS files into a harness's record and formats the record back, so that lines
// in can be compared with lines out. Load comes before Written, because lines the door does not
// change are written back from what was read. Changes made to the record between the two show up
// in the output. Vector indexes are one less than the file's line numbers. Tests that vary a line
// over several cases use a new harness for each.
struct DoorSysCase : ::testing::Test {
  DoorHarness h;
  void Load(const std::vector<std::string>& lines) {
    fakes::Parse(h, "DOOR.SYS", CrLf(lines), lintel::ParseDoorSys);
  }
  std::vector<std::string> Written() {
    return fakes::SplitCrLf(fakes::Format(h, lintel::FormatDoorSys));
  }
};

TEST_F(DoorSysCase, ReadsEveryField) {
  Load(fakes::EveryDoorSysLine());
  auto& s = h.s();
  EXPECT_EQ(s.DropFileKind, lintel::DropFileKind::DoorSys);
  EXPECT_EQ(s.ComPort, 2);
  EXPECT_EQ(s.BaudRate, "14400");
  EXPECT_EQ(s.NodeNumber, 3);
  EXPECT_EQ(s.LocalDisplay, lintel::kTrue);
  EXPECT_EQ(s.PrinterOn, 0);
  EXPECT_EQ(s.UserName, "JOHN DOE");
  EXPECT_EQ(s.SecurityLevel, 30);
  // The record holds the date with dashes, and the round trip below writes it back that way.
  EXPECT_EQ(s.LastCallDate, "12-24-93");
  EXPECT_EQ(s.TimeLeftAtEntry, 60);
  EXPECT_TRUE(s.ColourEnabled);
  EXPECT_EQ(s.Conference, "7");
  EXPECT_EQ(s.UserRecordNumber, 42);
  EXPECT_EQ(s.Alias, "JD");
  EXPECT_EQ(s.ErrorCorrected, lintel::kTrue);
  EXPECT_EQ(s.LogonTime, "11:00");
  // Minutes since midnight: 11 * 60 = 660.
  EXPECT_EQ(s.LogonMinute, 660);
  EXPECT_EQ(s.MessagesLeft, 17);
}

TEST_F(DoorSysCase, RoundTripOfAllFiftyTwoLines) {
  std::vector<std::string> lines = fakes::EveryDoorSysLine();
  Load(lines);
  h.s().TimeLeft = 60;
  std::vector<std::string> expected = lines;
  expected[16] = "12-24-93";  // dashes
  expected[23] = "7";         // conference without leading blanks
  EXPECT_EQ(Written(), expected);
}

TEST_F(DoorSysCase, ShortFileAndLineCounts) {
  std::vector<std::string> lines = fakes::EveryDoorSysLine();
  lines.resize(31);
  Load(lines);
  std::vector<std::string> out = Written();
  // A file of 31 lines comes back with 32, the added last one empty.
  ASSERT_EQ(out.size(), 32u);
  EXPECT_EQ(out[30], "2048");
  EXPECT_EQ(out[31], "");
  EXPECT_EQ(h.s().LogonTime, "11:24");  // no line 44: the time of the start

  // Empty lines 33 and 34 (as some Linux BBSes write them) do not cut the file short.
  lines = fakes::EveryDoorSysLine();
  lines[32] = lines[33] = "";
  Load(lines);
  h.s().TimeLeft = 60;
  EXPECT_EQ(Written(), [&] {
    std::vector<std::string> expected = lines;
    expected[16] = "12-24-93";
    expected[23] = "7";
    return expected;
  }());
  lines.resize(33);
  Load(lines);
  EXPECT_EQ(Written().size(), 33u);
}

// Numbers the door never changes go back whole, however far past 16 bits they are.
TEST_F(DoorSysCase, UnchangedNumbersKeepTheirWholeValue) {
  std::vector<std::string> lines = fakes::EveryDoorSysLine();
  // Cut to 16 bits, 70000 would come back as 4464 and -40000 as 25536.
  lines[15] = lines[25] = lines[40] = "70000";
  lines[50] = "-40000";
  Load(lines);
  h.s().TimeLeft = 60;
  const std::vector<std::string> out = Written();
  for (size_t i : {15u, 25u, 40u, 50u}) EXPECT_EQ(out[i], lines[i]) << "line " << i + 1;
}

TEST_F(DoorSysCase, PortLineForms) {
  // COM15: is taken as a port, while COM16: gives port 0 and a local call, as the word "local"
  // does. On writing, "local" becomes COM0: but COM16: keeps its own text.
  struct Case {
    std::string line;
    int16_t port, local;
    std::string written_port;
  } cases[] = {{"local", 0, 1, "COM0:"}, {"COM15:", 15, 0, "COM15:"}, {"COM16:", 0, 1, "COM16:"}};
  for (const Case& c : cases) {
    DoorHarness d;
    std::vector<std::string> lines = fakes::EveryDoorSysLine();
    lines[0] = c.line;
    fakes::Parse(d, "DOOR.SYS", CrLf(lines), lintel::ParseDoorSys);
    EXPECT_EQ(d.s().ComPort, c.port) << c.line;
    EXPECT_EQ(d.s().LocalMode, c.local) << c.line;
    // A local call shows LOCAL as its rate in the record only; the file still gets its own 14400
    // back.
    EXPECT_EQ(d.s().BaudRate, c.local ? "LOCAL" : "14400") << c.line;
    // The 9 covers the line end, the five digits of 14400 and the next line end.
    EXPECT_EQ(fakes::Format(d, lintel::FormatDoorSys).substr(0, c.written_port.size() + 9),
              c.written_port + "\r\n14400\r\n")
        << c.line;
  }
}

TEST_F(DoorSysCase, GraphicsFlagsAndKeptLines) {
  struct Case {
    std::string graphics;
    bool colour;
    std::string written;
  } cases[] = {
      {"gr", true, "GR"}, {" RIP ", true, "RIP"}, {"NG", false, "NG"}, {"7E", false, "7E"}};
  for (const Case& c : cases) {
    DoorHarness d;
    std::vector<std::string> lines = fakes::EveryDoorSysLine();
    lines[19] = c.graphics;
    lines[5] = "y";
    lines[2] = "N";
    fakes::Parse(d, "DOOR.SYS", CrLf(lines), lintel::ParseDoorSys);
    EXPECT_EQ(d.s().ColourEnabled, c.colour);
    EXPECT_EQ(d.s().LocalDisplay, 0);  // lower-case y counts as N
    d.s().TimeLeft = 12;
    std::string out = fakes::Format(d, lintel::FormatDoorSys);
    EXPECT_NE(out.find("\r\n0\r\n3\r\n19200\r\nN\r\n"), std::string::npos);  // line 3 of N is 0
    EXPECT_NE(out.find("\r\n3600\r\n12\r\n" + c.written + "\r\n"),
              std::string::npos);  // line 18 kept
  }
}

TEST_F(DoorSysCase, LinesAfterTheTableAreKept) {
  std::vector<std::string> lines = fakes::EveryDoorSysLine();
  lines.push_back("EXTRA 53");
  lines.push_back("EXTRA 54");
  Load(lines);
  h.s().TimeLeft = 60;
  std::vector<std::string> out = Written();
  ASSERT_EQ(out.size(), 54u);
  EXPECT_EQ(out[53], "EXTRA 54");
}

TEST_F(DoorSysCase, LfOnlyAndFinalLineWithoutEnd) {
  fakes::Parse(h, "DOOR.SYS", "COM1:\n2400\r\n3\n4", lintel::ParseDoorSys);
  EXPECT_EQ(h.s().BaudRate, "2400");
  EXPECT_EQ(h.s().NodeNumber, 4);
}

TEST_F(DoorSysCase, ShortPortLineFailsThroughTheTrap) {
  std::vector<std::string> lines = fakes::EveryDoorSysLine();
  lines[0] = "C1";
  // The file goes to disk and is read by way of the record's path, so that the failure ends in an
  // exit code and an entry in LINTEL.ERR.
  h.Write("DOOR.SYS", CrLf(lines));
  h.s().DropFilePath = "DOOR.SYS";
  EXPECT_EQ(fakes::ExitCode([&] { fakes::ReadDropFile(h); }), lintel::exit_code::kSetupFailed);
  // The spaces around the number are part of the logged text, so the match depends on them.
  EXPECT_NE(h.Read("LINTEL.ERR").find("ERROR #  5  in Line 30 "), std::string::npos);
}

}  // namespace
