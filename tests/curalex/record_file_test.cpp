// The medical record file: counting, reading, writing and the delete by copying.
#include "curalex/record_file.h"

#include <gtest/gtest.h>

#include <functional>

#include "lintel/failure.h"
#include "support/door_harness.h"
#include "support/records.h"

namespace {

using curalex::IllnessRecord;
using curalex::RecordFile;
using fakes::MakeRecord;

struct RecordFileCase : ::testing::Test {
  fakes::TempDir dir;
  fakes::RecordingFileSystem files;
  // The order of declaration matters: dir must exist before dat is made from it, and file is built
  // from files and dat. The copy's name lies in the same directory, as a rename needs both names
  // on one file system.
  std::filesystem::path dat = dir.path() / "curalex.dat";
  RecordFile file{files, dat, dir.path() / "cur.$$$"};
  std::vector<IllnessRecord> three = {MakeRecord("ONE"), MakeRecord("TWO"), MakeRecord("THREE")};
};

TEST_F(RecordFileCase, CountRoundsHalfToEven) {
  EXPECT_EQ(curalex::RecordCountForSize(0), 0);
  EXPECT_EQ(curalex::RecordCountForSize(5540), 2);
  EXPECT_EQ(curalex::RecordCountForSize(6540), 2);
  EXPECT_EQ(curalex::RecordCountForSize(7040), 3);
  EXPECT_EQ(curalex::RecordCountForSize(1385), 0);         // exactly half: to the even 0
  EXPECT_EQ(curalex::RecordCountForSize(2770 + 1385), 2);  // exactly half: to the even 2
}

TEST(IllnessRecord, AccessOutsideTheRecordOrItsFieldIsARunTimeFailure) {
  IllnessRecord r = MakeRecord("KEPT");
  const auto before = r.bytes;
  // True just for the subscript failure: an access that goes through or fails with another number
  // gives false, and an exception of another type leaves the lambda and fails the test.
  auto fails = [&](auto&& access) {
    try {
      access();
    } catch (const lintel::RuntimeFailure& f) {
      return f.number == lintel::failure::kSubscriptOutOfRange;
    }
    return false;
  };
  EXPECT_TRUE(fails([&] { r.SetLine(IllnessRecord::kPrevention, 9, "PAST THE RECORD"); }));
  EXPECT_TRUE(fails([&] { r.SetLine(IllnessRecord::kPrevention, 10, "PAST THE RECORD"); }));
  // A thirteenth definition line would still lie inside the record, so a check against the
  // record's end alone would let it through; SetLine has to know how many lines the field has.
  EXPECT_TRUE(fails([&] { r.SetLine(IllnessRecord::kDefinition, 13, "INTO THE BODY PARTS"); }));
  EXPECT_TRUE(fails([&] { r.SetLine(IllnessRecord::kSymptoms, 0, "INTO THE RISK GROUP"); }));
  EXPECT_TRUE(fails([&] { r.SetLine(IllnessRecord::kCause.offset, 1, "NOT A FIELD OF LINES"); }));
  EXPECT_TRUE(fails([&] { r.Set({2700, 80}, "PAST THE END"); }));
  // SIZE_MAX - 10 + 20 wraps round to 9, so a check that adds offset and length before comparing
  // with 2770 would accept this one.
  EXPECT_TRUE(fails([&] { r.Set({SIZE_MAX - 10, 20}, "WRAPS AROUND"); }));
  EXPECT_TRUE(fails([&] { (void)r.Prevention(9); }));
  EXPECT_TRUE(fails([&] { (void)r.Field({2771, 0}); }));
  EXPECT_EQ(r.bytes, before);
  r.SetLine(IllnessRecord::kPrevention, 8, "LAST LINE");  // the field's own lines still work
  r.Set({2690, 80}, "LAST EIGHTY");
  EXPECT_EQ(r.Prevention(8).substr(0, 11), "LAST EIGHTY");
}

TEST_F(RecordFileCase, AMissingFileIsCreatedEmptyAndReadsZeroFill) {
  std::vector<std::filesystem::path> created;
  file.SetOnCreated([&](const std::filesystem::path& p) { created.push_back(p); });
  file.Open();
  EXPECT_TRUE(std::filesystem::exists(dat));  // created empty on the first open, and said once
  EXPECT_EQ(std::filesystem::file_size(dat), 0u);
  file.Open();
  EXPECT_EQ(created, std::vector<std::filesystem::path>{dat});
  EXPECT_EQ(file.RecordCount(), 0);
  IllnessRecord none;
  EXPECT_FALSE(file.ReadRecord(1, none));
  EXPECT_EQ(file.AppendRecord(MakeRecord("FIRST")), 1);
  EXPECT_EQ(fakes::ReadRecords(dat).size(), 1u);
  // 7040 bytes make two whole records and 1500 bytes of a third. The count rounds up to 3, yet
  // ReadRecord(3) returns false: it hands over the 1500 bytes and fills the other 1270 with zeros.
  // Record 4 comes back as zeros throughout, so nothing of the earlier read stays in r.
  std::string bytes = std::string(5540, 'x') + std::string(1500, 'y');
  fakes::WriteFile(dat, bytes);
  file.Open();
  EXPECT_EQ(file.RecordCount(), 3);
  IllnessRecord r;
  EXPECT_TRUE(file.ReadRecord(2, r));
  EXPECT_FALSE(file.ReadRecord(3, r));
  EXPECT_EQ(std::string(r.bytes.data(), 1500), std::string(1500, 'y'));
  EXPECT_EQ(std::string(r.bytes.data() + 1500, 1270), std::string(1270, '\0'));
  EXPECT_FALSE(file.ReadRecord(4, r));
  EXPECT_EQ(std::string(r.bytes.data(), 2770), std::string(2770, '\0'));
  EXPECT_THROW(file.ReadRecord(0, r), lintel::RuntimeFailure);
}

TEST_F(RecordFileCase, OpenMatchesTheNameWithoutRegardToCase) {
  fakes::WriteRecords(dir.path() / "CURALEX.DAT", three);
  fakes::DoorHarness h;
  std::filesystem::rename(dir.path() / "CURALEX.DAT", h.Path("CURALEX.DAT"));
  RecordFile resolved(h.files, h.door.ResolvePath("curalex.dat"), h.door.ResolvePath("cur.$$$"));
  EXPECT_EQ(resolved.RecordCount(), 3);
}

TEST_F(RecordFileCase, WriteWithinOneToCountPlusOne) {
  fakes::WriteRecords(dat, three);
  file.Open();
  file.WriteRecord(2, MakeRecord("NEW TWO"));
  file.WriteRecord(4, MakeRecord("FOUR"));
  // Writing record 4 has raised the count to 4, so 5 would be the next number accepted, and 6
  // would leave a gap.
  EXPECT_THROW(file.WriteRecord(6, MakeRecord("SIX")), lintel::RuntimeFailure);
  EXPECT_THROW(file.WriteRecord(0, MakeRecord("ZERO")), lintel::RuntimeFailure);
  auto records = fakes::ReadRecords(dat);
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[1].IllnessName().substr(0, 7), "NEW TWO");
  EXPECT_EQ(records[3].IllnessName().substr(0, 4), "FOUR");
}

TEST_F(RecordFileCase, RemoveRecordCopiesAllButOne) {
  fakes::WriteRecords(dat, three);
  const std::string before = fakes::ReadFile(dat);
  file.Open();
  // CopyWithout writes the records to keep into a second file and leaves the original as it is;
  // ReplaceWithCopy then puts the copy in its place. They are called in this order, the second
  // after the first has returned true.
  ASSERT_TRUE(file.CopyWithout(2));
  file.ReplaceWithCopy();
  EXPECT_EQ(fakes::ReadFile(dat), before.substr(0, 2770) + before.substr(5540));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "cur.$$$"));
  for (int32_t n : {0, 99}) {
    const std::string now = fakes::ReadFile(dat);
    ASSERT_TRUE(file.CopyWithout(n));
    file.ReplaceWithCopy();
    EXPECT_EQ(fakes::ReadFile(dat), now);
  }
  fakes::WriteFile(dat, "");
  file.Open();
  EXPECT_FALSE(file.CopyWithout(1));
}

TEST_F(RecordFileCase, FailureBeforeTheRenameLeavesTheOldFile) {
  fakes::WriteRecords(dat, three);
  const std::string before = fakes::ReadFile(dat);
  file.Open();
  // The failure comes through the file system, between the durable copy and the rename.
  files.before_change = [](const fakes::RecordingFileSystem::Change& c) {
    if (c.kind == fakes::RecordingFileSystem::Kind::Rename) throw lintel::RuntimeFailure{61};
  };
  ASSERT_TRUE(file.CopyWithout(1));
  EXPECT_THROW(file.ReplaceWithCopy(), lintel::RuntimeFailure);
  EXPECT_EQ(fakes::ReadFile(dat), before);
}

TEST_F(RecordFileCase, TwoNodesAddingBothKeepTheirRecords) {
  RecordFile other(files, dat, dir.path() / "cur.$$$");
  file.Open();
  other.Open();
  // Both nodes work out record 1 from the same empty file. AppendRecord settles the number itself
  // when it writes and returns it, so the second add gets 2 rather than overwriting the first.
  const int32_t count_seen_by_both = file.RecordCount() + 1;  // both began an add at record 1
  EXPECT_EQ(count_seen_by_both, other.RecordCount() + 1);
  EXPECT_EQ(file.AppendRecord(MakeRecord("FIRST NODE")), 1);
  EXPECT_EQ(other.AppendRecord(MakeRecord("SECOND NODE")), 2);
  auto records = fakes::ReadRecords(dat);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[1].IllnessName().substr(0, 11), "SECOND NODE");
}

TEST_F(RecordFileCase, AnAddAfterAnotherNodesDeleteLandsInTheNewFile) {
  fakes::WriteRecords(dat, three);
  RecordFile other(files, dat, dir.path() / "cur.$$$");
  other.Open();  // still holds the file that the delete is about to replace
  file.Open();
  ASSERT_TRUE(file.CopyWithout(1));
  file.ReplaceWithCopy();
  other.AppendRecord(MakeRecord("ADDED"));
  auto records = fakes::ReadRecords(dat);
  // Two records are left by the delete, and the added one makes three. Had other written through
  // the file it opened before, the add would have gone into the replaced file and been lost.
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[2].IllnessName().substr(0, 5), "ADDED");
}

TEST_F(RecordFileCase, DeleteDuringAnotherNodesScanNeverTearsARecord) {
  std::vector<IllnessRecord> many;
  for (int i = 0; i < 200; ++i) many.push_back(MakeRecord("RECORD " + std::to_string(i)));
  fakes::WriteRecords(dat, many);
  RecordFile reader(files, dat, dir.path() / "cur.$$$");
  reader.Open();
  IllnessRecord r;
  int n = 1;
  for (; n <= 100; ++n) ASSERT_TRUE(reader.ReadRecord(n, r));
  file.Open();
  ASSERT_TRUE(file.CopyWithout(150));
  file.ReplaceWithCopy();
  // Record n is named "RECORD n-1". Had the reader changed to the new file, record 150 would read
  // "RECORD 150" instead of "RECORD 149", and the scan would end with n at 200 instead of 201.
  for (; reader.ReadRecord(n, r); ++n)
    EXPECT_EQ(std::string(r.IllnessName()).substr(0, 7 + std::to_string(n - 1).size()),
              "RECORD " + std::to_string(n - 1));
  EXPECT_EQ(n, 201);  // the reader went on through the file it had open, whole
  // A node that was waiting to write locks the new file, not the one that was replaced.
  RecordFile late(files, dat, dir.path() / "cur.$$$");
  late.Open();
  EXPECT_EQ(late.RecordCount(), 199);
}

TEST_F(RecordFileCase, AnAddThatFailsPartWayLeavesTheFileAsItWas) {
  fakes::WriteRecords(dat, three);
  const std::string before = fakes::ReadFile(dat);
  files.faults.push_back({fakes::RecordingFileSystem::Kind::WriteAt, "curalex.dat", ENOSPC, 1000});
  file.Open();
  try {
    file.AppendRecord(MakeRecord("FOUR"));
    FAIL() << "the add went through";
  } catch (const platform::FileError& e) {
    EXPECT_EQ(lintel::FailureFromFileError(e).number, lintel::failure::kDiskFull);
  }
  EXPECT_EQ(fakes::ReadFile(dat), before);
  ASSERT_FALSE(files.changes.empty());
  // Undoing an add means cutting the file back to its length before it, 3 * 2770 = 8310 bytes, and
  // that has to be the last change made.
  EXPECT_EQ(files.changes.back().kind, fakes::RecordingFileSystem::Kind::Truncate);
  EXPECT_EQ(files.changes.back().offset, 3 * 2770);
}

TEST_F(RecordFileCase, APlantedCopyNameIsNotFollowed) {
  fakes::WriteRecords(dat, three);
  const std::string before = fakes::ReadFile(dat);
  fakes::WriteFile(dir.path() / "victim", "must stay");
  std::filesystem::create_symlink(dir.path() / "victim", dir.path() / "cur.$$$");
  file.Open();
  ASSERT_TRUE(file.CopyWithout(1));
  file.ReplaceWithCopy();
  EXPECT_EQ(fakes::ReadFile(dir.path() / "victim"), "must stay");
  // The delete goes through although its copy's name is taken by a link: the link is neither
  // written through nor replaced, and record 1 is gone from the file.
  EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "cur.$$$"));
  EXPECT_EQ(fakes::ReadFile(dat), before.substr(2770));
}

TEST_F(RecordFileCase, ReadingOpensForReadingOnly) {
  fakes::WriteRecords(dat, three);
  file.Open();
  IllnessRecord r;
  EXPECT_TRUE(file.ReadRecord(3, r));
  EXPECT_EQ(file.RecordCount(), 3);
  // Open, ReadRecord and RecordCount must manage with read access; one opening for writing among
  // them fails this loop.
  for (const auto& [name, mode] : files.opens) EXPECT_EQ(mode, platform::OpenMode::Read) << name;
}

TEST_F(RecordFileCase, AnEditFindsItsRecordOrIsAdded) {
  struct Case {
    const char* what;
    std::function<void(RecordFile&)> other_node;
    RecordFile::Saved saved;
    std::vector<std::string> names;
  } cases[] = {
      {"nothing happened", [](RecordFile&) {}, {3, false}, {"ONE", "TWO", "EDIT"}},
      {"an earlier record deleted",
       [](RecordFile& other) {
         other.CopyWithout(1);
         other.ReplaceWithCopy();
       },
       {2, false},
       {"TWO", "EDIT"}},
      {"the record changed",
       [](RecordFile& other) { other.WriteRecord(3, MakeRecord("CHANGED")); },
       {4, true},
       {"ONE", "TWO", "CHANGED", "EDIT"}},
      {"the record deleted",
       [](RecordFile& other) {
         other.CopyWithout(3);
         other.ReplaceWithCopy();
       },
       {3, true},
       {"ONE", "TWO", "EDIT"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fakes::WriteRecords(dat, three);
    file.Open();
    IllnessRecord as_read;
    ASSERT_TRUE(file.ReadRecord(3, as_read));
    // The file is closed while the other node works, so SaveEdit has to look at the file afresh
    // and cannot lean on what was open when the record was read.
    file.Close();
    RecordFile other(files, dat, dir.path() / "cur.$$$");
    other.Open();
    c.other_node(other);
    // SaveEdit looks for a record equal to as_read. With record 1 deleted it finds THREE at 2 and
    // overwrites it there; if THREE was changed or deleted there is no match and the edit is
    // appended. After its deletion the new number is 3 again, so it takes the appended flag to
    // tell that from a plain save.
    const RecordFile::Saved saved = file.SaveEdit(3, as_read, MakeRecord("EDIT"));
    EXPECT_EQ(saved.number, c.saved.number);
    EXPECT_EQ(saved.appended, c.saved.appended);
    std::vector<std::string> names;
    for (const IllnessRecord& r : fakes::ReadRecords(dat)) {
      std::string name(r.IllnessName());
      names.push_back(name.substr(0, name.find_last_not_of(' ') + 1));
    }
    EXPECT_EQ(names, c.names);
  }
}

TEST_F(RecordFileCase, AnEditThatFailsPartWayLeavesTheRecordAsItWas) {
  fakes::WriteRecords(dat, three);
  const std::string before = fakes::ReadFile(dat);
  file.Open();
  IllnessRecord as_read;
  ASSERT_TRUE(file.ReadRecord(2, as_read));
  files.faults.push_back({fakes::RecordingFileSystem::Kind::WriteAt, "curalex.dat", EIO, 1000});
  EXPECT_THROW(file.SaveEdit(2, as_read, MakeRecord("EDIT")), platform::FileError);
  // The failing write is in the middle of the file, so cutting the length, which undoes an add,
  // would not help here: record 2's old bytes have to be back in place.
  EXPECT_EQ(fakes::ReadFile(dat), before);
}

}  // namespace
