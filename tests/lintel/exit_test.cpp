// The door exit: goodbye texts, the writer by kind, the pending-failure line.
#include <gtest/gtest.h>

#include "lintel/dropfile/registry.h"
#include "support/door_harness.h"
#include "support/drop_files.h"

namespace {

using fakes::CrLf;
using fakes::DoorHarness;

// GoogleTest builds a new fixture for each test, so settings changed in one test do not reach the
// next. Gtuser is a kind that is only read, so a test that needs a write-back must first read
// another drop file.
struct Exit : ::testing::Test {
  DoorHarness h;
  void SetUp() override {
    h.ConnectCaller(false, false);
    h.settings().DoorName = "Tarnwick's Curalex ";
    h.s().BbsName = "  Test BBS ";
    h.s().DropFileKind = lintel::DropFileKind::Gtuser;
  }
};

TEST_F(Exit, PlainGoodbyeIsCentredWithBlanks) {
  // Both lines are centred on 80 columns. The first is 39 characters long, and (80 - 39) / 2
  // rounds down to 20 blanks; the second is 36 long and gets 22. The BBS name counts without its
  // outer blanks, while the door name keeps its trailing one.
  EXPECT_EQ(fakes::ExitCode([&] { h.door.EndDoor("y"); }), 0);
  EXPECT_EQ(h.TakeSent(), "\r\n" + std::string(20, ' ') +
                              "Thank you for using Tarnwick's Curalex \r\n\r\n" +
                              std::string(22, ' ') + "Please wait while Test BBS reloads. \r\n");
}

TEST_F(Exit, AnsiGoodbyeIsCentredByTheOutput) {
  h.s().AnsiEnabled = true;
  h.s().ColourEnabled = true;
  EXPECT_EQ(fakes::ExitCode([&] { h.door.EndDoor("Y"); }), 0);
  const std::string sent = h.TakeSent();
  // The column sent is the same figure as the plain text's blank count, so this text starts one
  // cell further left.
  EXPECT_NE(
      sent.find("\x1b[2;20f\x1b[1;33;40mThank you for using \x1b[0m\x1b[1;31;40mTarnwick's Curalex "
                "\x1b[0m\x1b[1;33;40m\x1b[0m"),
      std::string::npos);
  EXPECT_NE(
      sent.find("\x1b[4;22f\x1b[1;36;40mPlease wait while \x1b[0m\x1b[1;35;40mTest BBS\x1b[0m"),
      std::string::npos);
}

TEST_F(Exit, LongDoorNamePadsOneButShowsInFull) {
  // 20 + 70 characters are more than a row holds, so centring leaves no room and a single blank
  // remains. The 24 characters compared are CR LF, that blank, the 20 of the greeting and the
  // first D.
  h.settings().DoorName = std::string(70, 'D');
  EXPECT_EQ(fakes::ExitCode([&] { h.door.EndDoor("Y"); }), 0);
  EXPECT_EQ(h.TakeSent().substr(0, 24), "\r\n Thank you for using D");
}

TEST_F(Exit, NoShowsNothingAndStillWritesBack) {
  h.Write("DOOR.SYS", CrLf({"COM1:", "2400"}));
  h.s().DropFilePath = "DOOR.SYS";
  fakes::ReadDropFile(h);
  // Empties the record of sent text, so that the check below sees only what EndDoor sends.
  h.TakeSent();
  EXPECT_EQ(fakes::ExitCode([&] { h.door.EndDoor("N"); }), 0);
  EXPECT_EQ(h.TakeSent(), "");
  EXPECT_EQ(h.Read("DOOR.SYS").substr(0, 13), "COM1:\r\n2400\r\n");
}

TEST_F(Exit, CarrierLostDuringTheGoodbyeStillWritesBack) {
  h.Write("DOOR.SYS", CrLf({"COM1:", "2400"}));
  h.s().DropFilePath = "DOOR.SYS";
  fakes::ReadDropFile(h);
  // The line drops after one send, while the goodbye is still going out.
  h.transports.line().drop_after_sends = 1;
  EXPECT_EQ(fakes::ExitCode([&] { h.door.EndDoor("Y"); }), 0);
  EXPECT_EQ(fakes::SplitCrLf(h.Read("DOOR.SYS")).size(), 32u);  // rewritten, not left as it was
}

TEST_F(Exit, ReadOnlyKindWritesNothingAndUnknownKindShowsTheError) {
  EXPECT_EQ(fakes::ExitCode([&] { h.door.EndDoor("N"); }), 0);
  EXPECT_EQ(h.Row(20).find("Error writing"), std::string::npos);

  // This harness never sets a drop-file kind, unlike the fixture's, so EndDoor finds no writer for
  // it.
  DoorHarness unknown;
  unknown.ConnectCaller(false, false);
  EXPECT_EQ(fakes::ExitCode([&] { unknown.door.EndDoor("N"); }),
            lintel::exit_code::kWriteBackFailed);
  EXPECT_EQ(unknown.Row(20).substr(19, 27), "Error writing System File!!");
  EXPECT_EQ(unknown.screen.At(8, 20 + 1).ch, '#');  // the big ERROR!
  EXPECT_GE(unknown.clock.ms(), 3900);
}

TEST_F(Exit, LocalCommandLineReturnsToDosWithoutWriteBack) {
  DoorHarness local("LOCAL");
  local.LocalCaller();
  // A kind that can be written is set on purpose: the missing DOOR.SYS is then due to the local
  // command line.
  local.s().DropFileKind = lintel::DropFileKind::DoorSys;
  EXPECT_EQ(fakes::ExitCode([&] { local.door.EndDoor("Y"); }), 0);
  EXPECT_NE(local.Row(2).find("Returning you to DOS"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(local.Path("DOOR.SYS")));
}

TEST_F(Exit, PendingFailureIsLogged) {
  // Noting a failure does not end the door. EndDoor logs it later, and the exit code stays 0.
  h.door.NotePendingFailure(61, 9920);
  EXPECT_EQ(fakes::ExitCode([&] { h.door.EndDoor("N"); }), 0);
  EXPECT_EQ(h.Read("LINTEL.ERR"),
            "Lintel: ERROR #  61  AT LINE  9920  ON 12-21-2026 AT 11:24:35\r\n");
}

}  // namespace
