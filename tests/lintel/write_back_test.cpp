// The write-back of each format asks the file system for exactly the writes it owns.
#include <gtest/gtest.h>

#include "support/door_harness.h"
#include "support/drop_files.h"
#include "support/pcboard_fixtures.h"

namespace {

using fakes::CrLf;
using fakes::DoorHarness;
using Kind = fakes::RecordingFileSystem::Kind;

// Compares the file changes recorded during a write-back with those each drop-file format should
// cause, in order and with nothing extra. Each test lays out the input files, reads the drop file
// and writes it back. The record is emptied between the two steps, so changes made while setting
// up or reading do not count.
struct Expected {
  Kind kind;
  std::string file;
  int64_t offset = 0;
};

void ExpectChanges(const DoorHarness& h, const std::vector<Expected>& expected) {
  const auto& changes = h.files.changes;
  // A wrong count leaves this function here, so the loop below cannot index past the shorter list.
  ASSERT_EQ(changes.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(changes[i].kind, expected[i].kind) << i;
    EXPECT_EQ(changes[i].path.filename().string(), expected[i].file) << i;
    // An offset has a meaning just for a write in place; a replace takes the whole file.
    if (expected[i].kind == Kind::WriteAt) {
      EXPECT_EQ(changes[i].offset, expected[i].offset) << i;
    }
  }
}

void ReadThenWriteBack(DoorHarness& h, const std::string& drop) {
  h.s().DropFilePath = drop;
  fakes::ReadDropFile(h);
  h.files.changes.clear();
  fakes::WriteBack(h);
}

TEST(WriteBack, ATextFormatIsOneReplace) {
  const std::vector<std::pair<std::string, std::vector<std::string>>> formats = {
      {"DOOR.SYS", {"COM1:", "2400"}},
      {"CALLINFO.BBS", {"JOHN DOE", "3", "", "", "", "", "", "", "", "", "", "", "", "",    "",
                        "",         "",  "", "", "", "", "", "", "", "", "", "", "", "COM1"}},
      {"DORINFO1.DEF",
       {"BBS", "A", "B", "COM1", "2400 BAUD", "0", "JOHN", "DOE", "X", "1", "30", "45"}},
      {"SFDOORS.DAT", {"1", "JOHN DOE", "PW", "JOHN", "2400", "1", "45"}},
      {"TRIBBS.SYS", {"1", "JOHN DOE", "PW", "30", "N", "Y", "45"}},
  };
  for (const auto& [name, lines] : formats) {
    SCOPED_TRACE(name);
    // A fresh harness for each format keeps the files and settings of one from being seen by the
    // next.
    DoorHarness h;
    h.Write(name, CrLf(lines));
    ReadThenWriteBack(h, name);
    ExpectChanges(h, {{Kind::Replace, name}});
  }
  DoorHarness userinfo;
  userinfo.Write("DOOR.SYS", CrLf({"COM1:", "2400"}));
  userinfo.Write("USERINFO.DAT", CrLf({"JOHN DOE", "2400"}));
  ReadThenWriteBack(userinfo, "USERINFO.DAT");
  ExpectChanges(userinfo,
                {{Kind::Replace, "USERINFO.DAT"}});  // DOOR.SYS is not the door's to write
}

TEST(WriteBack, GtuserIsReadOnly) {
  DoorHarness h;
  h.Write("GTUSER.BBS", "A JOHN DOE x 2400 ANSI 12-20-93 60 45 z 11:00\r\n");
  ReadThenWriteBack(h, "GTUSER.BBS");
  // An empty list still checks something: the count must be zero, so even rewriting the same
  // content would fail.
  ExpectChanges(h, {});
}

TEST(WriteBack, PcboardFilesAreTheUserRecordInPlaceAndTheirOwnReplaces) {
  DoorHarness h;
  h.Write("PCBOARD.SYS", fakes::PcboardSys());
  h.Write("PCBOARD.DAT", CrLf(fakes::PcboardDat()));
  h.Write("USERS", fakes::UserRecord('\x11') + fakes::UserRecord('\x22'));
  ReadThenWriteBack(h, "PCBOARD.SYS");
  // Offset 400 lies past the start of USERS, so the write must not begin at the first record. The
  // order counts too: the user record goes out before PCBOARD.SYS is replaced.
  ExpectChanges(h, {{Kind::WriteAt, "USERS", 400}, {Kind::Replace, "PCBOARD.SYS"}});

  DoorHarness users;
  users.Write("PCBOARD.SYS", fakes::PcboardSys());
  users.Write("PCBOARD.DAT", CrLf(fakes::PcboardDat()));
  users.Write("USERS", fakes::UserRecord('\x11') + fakes::UserRecord('\x22'));
  users.Write("USERS.SYS", fakes::UsersSys(1499));
  ReadThenWriteBack(users, "USERS.SYS");
  // Starting from USERS.SYS adds one replace at the end; the two changes before it are the same as
  // for PCBOARD.SYS.
  ExpectChanges(users, {{Kind::WriteAt, "USERS", 400},
                        {Kind::Replace, "PCBOARD.SYS"},
                        {Kind::Replace, "USERS.SYS"}});
}

}  // namespace
