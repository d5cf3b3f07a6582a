// The drop-file format table and the PCBoard records' field tables: the start-up lists come
// from the table's rows, and every field table is a layout that parse and format share.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lintel/dropfile/pcboard.h"
#include "lintel/dropfile/registry.h"
#include "support/pcboard_fixtures.h"

namespace {

using lintel::DropFileKind;
using lintel::FieldTable;
using lintel::When;

// A file name each row's matcher takes: DORINFOx.DEF stands for DORINFO1.DEF.
std::string FileNameOf(const lintel::DropFileFormat& f) {
  std::string name = f.name;
  if (const size_t x = name.find('x'); x != std::string::npos) name[x] = '1';
  return name;
}

TEST(FormatTable, TheStartUpListsAreTheRowsNames) {
  EXPECT_EQ(lintel::DropFileNameList(),
            "USERS.SYS, PCBOARD.SYS, DOOR.SYS, CALLINFO.BBS, USERINFO.DAT, DORINFOx.DEF, "
            "SFDOORS.DAT, GTUSER.BBS, TRIBBS.SYS or DOOR32.SYS");
  EXPECT_EQ(lintel::DropFileNameList("\r\n"),
            "USERS.SYS, PCBOARD.SYS, DOOR.SYS, CALLINFO.BBS, USERINFO.DAT,\r\n"
            "DORINFOx.DEF, SFDOORS.DAT, GTUSER.BBS, TRIBBS.SYS or DOOR32.SYS");
  const std::string list = lintel::DropFileNameList();
  for (const lintel::DropFileFormat& f : lintel::DropFileFormats()) {
    EXPECT_NE(list.find(f.name), std::string::npos) << f.name;
  }
}

TEST(FormatTable, EachNameFindsItsOwnRowAndNoOther) {
  for (const lintel::DropFileFormat& f : lintel::DropFileFormats()) {
    for (const std::string& path : {FileNameOf(f), "/BBS/NODE3/" + FileNameOf(f)}) {
      int matches = 0;
      for (const lintel::DropFileFormat& other : lintel::DropFileFormats())
        matches += other.matches(path) ? 1 : 0;
      EXPECT_EQ(matches, 1) << path;  // so the rows' order never picks the reader
      EXPECT_EQ(lintel::FindFormatByPath(path), &f) << path;
    }
    EXPECT_EQ(lintel::FindFormatByKind(f.kind), &f) << f.name;
  }
}

struct Layout {
  const char* name;
  const FieldTable& table;
  size_t size;
};

TEST(FieldTables, EveryFieldIsInsideItsRecordAndNoTwoOverlap) {
  for (const Layout& l : {Layout{"PCBOARD.SYS", lintel::PcboardSysFields(), 128},
                          Layout{"user record", lintel::UserRecordFields(), 400},
                          Layout{"USERS.SYS", lintel::UsersSysFields(), 285}}) {
    SCOPED_TRACE(l.name);
    size_t end_of_last = 0;
    for (const lintel::FieldRule& rule : l.table) {
      SCOPED_TRACE(rule.offset);
      EXPECT_GE(rule.offset, end_of_last);  // in offset order, each after the one before
      EXPECT_LE(rule.offset + rule.width, l.size);
      end_of_last = rule.offset + rule.width;
      // A conversion of a fixed width (an int16 is 2 bytes) fits its field exactly.
      EXPECT_TRUE(rule.codec.width == 0 || rule.codec.width == rule.width) << rule.codec.width;
      // A field that is read or written has the conversion for it.
      EXPECT_TRUE(rule.read == When::Never || rule.codec.read);
      EXPECT_TRUE(rule.write == When::Never || rule.codec.write);
    }
  }
}

// Parse then format, with nothing changed: the record comes back byte for byte, all but the
// fields USERS.SYS only writes (the write-back's time, its stamp and the expiry's day number).
// The alias is given blank-padded: a text field is written back so.
TEST(FieldTables, ParseThenFormatGivesTheBytesBack) {
  lintel::Caller s;
  lintel::DropFileMemory kept;
  const std::string pcboard = fakes::PcboardSys();
  lintel::ParsePcboardSys(pcboard, lintel::PcboardKind::PcboardSys, s, kept);
  s.TimeLeft = s.TimeLeftAtEntry;
  EXPECT_EQ(lintel::FormatPcboardSys(s, kept, true), pcboard);

  const std::string user = fakes::UserRecord('\x5a');
  lintel::ParseUserRecord(user, lintel::PcboardKind::PcboardSys, s, kept);
  EXPECT_EQ(lintel::FormatUserRecord(s, kept), user);

  for (int16_t version : {1499, 1500}) {
    std::string users = fakes::UsersSys(version);
    if (version >= 1500) fakes::Put(users, 258, "1" + std::string("OLDALIAS").append(18, ' '));
    lintel::ParseUsersSys(users, s, kept);
    std::string out = lintel::FormatUsersSys(s, kept, {});
    ASSERT_EQ(out.size(), users.size());
    std::string expected = users;
    for (const lintel::FieldRule& rule : lintel::UsersSysFields()) {
      if (rule.read != When::Never) continue;
      expected.replace(rule.offset, rule.width, out.substr(rule.offset, rule.width));
    }
    EXPECT_EQ(out, expected) << version;
  }
}

}  // namespace
