// Records' sources: the fields of the database source, the sources file curalex-db build
// writes, what page two shows of it, the overdue list, and the build's checks of the text.
#include "curalex/record_sources.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "curalex/application.h"
#include "curalex/database_source.h"
#include "curalex/source_checks.h"
#include "lintel/display/colour_codes.h"
#include "support/door_harness.h"
#include "support/records.h"

namespace {

using curalex::IllnessRecord;
using curalex::SourceIndex;
using Lines = std::vector<std::string>;

// Runs curalex-db; the exit code, with what it wrote to standard error and output.
int Tool(const std::string& args, std::string* err = nullptr, std::string* out = nullptr) {
  fakes::TempDir dir;
  const std::string e = (dir.path() / "err").string(), o = (dir.path() / "out").string();
  // The command goes through the shell, which splits args at blanks, so a path with a blank in it
  // would not arrive whole. Standard output and standard error go to separate files, which lets a
  // test check the list and the messages apart.
  const int status =
      std::system((std::string(CURALEX_DB_BINARY) + " " + args + " >" + o + " 2>" + e).c_str());
  if (err) *err = fakes::ReadFile(e);
  if (out) *out = fakes::ReadFile(o);
  return WEXITSTATUS(status);
}

const std::string kTwoRecords =
    "NAME: HEART ATTACK\n"
    "SOURCE: NHS.UK: HEART ATTACK\n"
    "SYMPTOM: CHEST PAIN\n"
    "REVIEWED: 2026-01-10\n"
    "PREVENTION: CALL THE EMERGENCY NUMBER AT ONCE\n"
    "\n"
    "NAME: STROKE\n"
    "SYMPTOM: FACE DROOPING\n"
    "REVIEWED: 2023-06-01\n";

TEST(RecordSources, TheSourceFieldsAreReadAndCheckedButStayOutOfTheRecord) {
  const auto parsed = curalex::ParseSource(kTwoRecords);
  ASSERT_TRUE(parsed.problems.empty());
  ASSERT_EQ(parsed.origins.size(), 2u);
  EXPECT_EQ(parsed.origins[0].line, 1u);
  EXPECT_EQ(parsed.origins[0].source, "NHS.UK: HEART ATTACK");
  EXPECT_EQ(parsed.origins[0].reviewed, "2026-01-10");
  EXPECT_EQ(parsed.origins[1].line, 7u);
  EXPECT_EQ(parsed.origins[1].source, "");
  EXPECT_EQ(std::string(parsed.records[0].Prevention(1)).substr(0, 9), "CALL THE ");

  // A UTF-8 file's leading mark is no text.
  EXPECT_EQ(curalex::ParseSource("\xEF\xBB\xBF" + kTwoRecords).problems, Lines{});

  const auto bad = curalex::ParseSource(
      "NAME: X\nSYMPTOM: A\nSOURCE: ONE\nSOURCE: TWO\nREVIEWED: 2026-02-30\nREVIEWED: 10/01/2026\n"
      "NAME: Y\nSYMPTOM: B\nSOURCE: " +
      std::string(81, 'S') + "\n");
  EXPECT_EQ(bad.problems, (Lines{"line 4: SOURCE is given twice in the record",
                                 "line 5: REVIEWED is not a date written YYYY-MM-DD",
                                 "line 6: REVIEWED is given twice in the record",
                                 "line 9: SOURCE is longer than 80 characters"}));
}

// The checksums stored in curalex.ref are CRC-32 (the zlib polynomial): the fast table form
// gives what a bit at a time gives, on records of every kind of byte.
TEST(RecordSources, TheChecksumIsTheBitwiseCrc32) {
  auto bitwise = [](const auto& bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : bytes) {
      crc ^= c;
      for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
  };
  IllnessRecord blank;
  blank.Blank();
  IllnessRecord every_byte = blank;
  for (size_t i = 0; i < every_byte.bytes.size(); ++i)
    every_byte.bytes[i] = static_cast<char>(i % 256);  // the record's bytes, whatever they are
  IllnessRecord high = blank;
  for (size_t i = 0; i < high.bytes.size(); ++i) high.bytes[i] = static_cast<char>(0x80 + i % 128);
  for (const IllnessRecord& r : {blank, every_byte, high, fakes::MakeRecord("FLU", {"FEVER"})})
    EXPECT_EQ(curalex::RecordChecksum(r), bitwise(r.bytes));
  EXPECT_EQ(bitwise(std::string("123456789")), 0xCBF43926u);  // CRC-32's own check value
}

TEST(RecordSources, TheIndexKeepsChecksumsAndSkipsWhatItCannotRead) {
  const IllnessRecord r = fakes::MakeRecord("FLU", {"FEVER"});
  EXPECT_EQ(curalex::RecordChecksum(r), curalex::RecordChecksum(r));
  IllnessRecord edited = r;
  edited.SetLine(IllnessRecord::kSymptoms, 2, "COUGH");
  EXPECT_NE(curalex::RecordChecksum(edited), curalex::RecordChecksum(r));
  EXPECT_EQ(curalex::SourcesPathFor("/bbs/door/curalex.dat"), "/bbs/door/curalex.ref");

  const std::string text = SourceIndex::Format(
      {{"FLU", curalex::RecordChecksum(r), "2026-01-10", "WHO: INFLUENZA (SEASONAL)"}});
  // Format puts a line of its own before the entries, which is skipped here. An entry is the name,
  // the checksum as eight hex digits, the date and the source, parted by tabs.
  EXPECT_EQ(
      text.substr(text.find('\n') + 1), "FLU\t" + [&] {
        char hex[9];
        std::snprintf(hex, sizeof hex, "%08x", curalex::RecordChecksum(r));
        return std::string(hex);
      }() + "\t2026-01-10\tWHO: INFLUENZA (SEASONAL)\n");
  // BROKEN has too few fields and ODD's checksum is not hexadecimal, so both lines are dropped.
  // COLD is kept although its date is no date: that field is emptied, and "^", the escape byte and
  // the carriage return are taken out of its source.
  const SourceIndex index = SourceIndex::Parse(text + "BROKEN\tLINE\n" + "ODD\tzzzzzzzz\t\tX\n" +
                                               "COLD\t00000000\tyesterday\tA^B\x1b\r\n");
  ASSERT_EQ(index.entries().size(), 2u);
  EXPECT_EQ(index.entries()[0].source, "WHO: INFLUENZA (SEASONAL)");
  EXPECT_EQ(index.entries()[1].reviewed, "");  // not a date
  EXPECT_EQ(index.entries()[1].source, "AB");  // no colour code, no control byte

  using Shown = std::vector<std::pair<std::string, int16_t>>;
  auto lines = [&](const IllnessRecord& record) {
    Shown out;
    for (const auto& l : curalex::SourceLinesFor(index, record)) out.push_back({l.text, l.colour});
    return out;
  };
  EXPECT_EQ(lines(r),
            (Shown{{"Source, reviewed 2026-01-10 :", 11}, {"WHO: INFLUENZA (SEASONAL)", 15}}));
  // The name is still found but the checksum differs, so the source no longer covers this text and
  // a notice takes its place. A name that is not in the index, such as MEASLES, gives no lines.
  EXPECT_EQ(lines(edited), (Shown{{"Source : edited on this BBS", 11}}));
  EXPECT_EQ(lines(fakes::MakeRecord("MEASLES")), Shown{});
}

TEST(RecordSources, OverdueReviewsAreTheOnesOlderThanTwoYears) {
  const SourceIndex index = SourceIndex::Parse(
      "A\t00000000\t2024-12-25\tS\nB\t00000000\t2024-12-24\tS\nC\t00000000\t\tS\n"
      "D\t00000000\t2024-02-28\tS\n");
  // Two years before 2026-12-25 is 2024-12-25. A was reviewed on that very day and is not yet
  // overdue; B, a day earlier, is. C has no date and is listed for that.
  EXPECT_EQ(curalex::OverdueReviews(index, "2026-12-25"),
            (Lines{"B: reviewed 2024-12-24", "C: no review date", "D: reviewed 2024-02-28"}));
  // 29 February two years on is 28 February.
  EXPECT_EQ(curalex::OverdueReviews(index, "2026-02-28"), (Lines{"C: no review date"}));
  EXPECT_TRUE(curalex::IsReviewDate("2024-02-29"));
  EXPECT_FALSE(curalex::IsReviewDate("2023-02-29"));
  EXPECT_FALSE(curalex::IsReviewDate("2023-13-01"));
  EXPECT_FALSE(curalex::IsReviewDate("2023-1-01"));
}

TEST(RecordSources, TheToolBuildsTheSourcesFileListsOverdueAndDumpsThemBack) {
  fakes::TempDir dir;
  const std::string source = (dir.path() / "source.txt").string(),
                    dat = (dir.path() / "curalex.dat").string();
  fakes::WriteFile(source, kTwoRecords);
  ASSERT_EQ(Tool("build " + source + " " + dat), 0);
  const SourceIndex index = SourceIndex::Parse(fakes::ReadFile(dir.path() / "curalex.ref"));
  ASSERT_EQ(index.entries().size(), 2u);
  const auto records = fakes::ReadRecords(dat);
  EXPECT_EQ(index.entries()[0].checksum, curalex::RecordChecksum(records[0]));
  EXPECT_EQ(index.entries()[1].name, "STROKE");

  std::string err, out;
  EXPECT_EQ(Tool("overdue " + dat + " 2026-12-25", &err, &out), 0);
  EXPECT_EQ(out, "STROKE: reviewed 2023-06-01\n");
  EXPECT_EQ(err,
            "1 of 2 records are overdue for review (none since two years before 2026-12-25)\n");
  // A date that does not exist gives exit code 2, an absent record file exit code 1.
  EXPECT_EQ(Tool("overdue " + dat + " 2026-13-01", &err), 2);
  EXPECT_EQ(Tool("overdue " + (dir.path() / "none.dat").string() + " 2026-12-25", &err), 1);

  // The dump keeps the sources of the records that still match them.
  auto edited = records;
  edited[1].SetLine(IllnessRecord::kSymptoms, 2, "SLURRED SPEECH");
  // The record file alone is written again; curalex.ref keeps the old checksum for STROKE. The
  // dump therefore leaves out its review date, while HEART ATTACK keeps both fields.
  fakes::WriteRecords(dat, edited);
  const std::string back = (dir.path() / "back.txt").string();
  ASSERT_EQ(Tool("dump " + dat + " " + back), 0);
  const auto dumped = curalex::ParseSource(fakes::ReadFile(back));
  ASSERT_EQ(dumped.origins.size(), 2u);
  EXPECT_EQ(dumped.origins[0].source, "NHS.UK: HEART ATTACK");
  EXPECT_EQ(dumped.origins[0].reviewed, "2026-01-10");
  EXPECT_EQ(dumped.origins[1].reviewed, "");
}

// The build refuses what callers could not read or diagnose could never find, each with its
// line, and converts what it can, saying so.
TEST(SourceChecks, TheBuildReportsEachFaultWithItsLine) {
  fakes::TempDir dir;
  const std::string source = (dir.path() / "source.txt").string(),
                    dat = (dir.path() / "curalex.dat").string();
  fakes::WriteFile(source,
                   "NAME: Caf\xc3\xa9 fever\n"        // 1: lower case and a UTF-8 letter
                   "SYMPTOM: FEVER\n"                 // 2
                   "DEFINITION: AN \x1b[2J ESCAPE\n"  // 3
                   "DEFINITION: A ^RED^ WORD\n"       // 4
                   "CAUSE: \xc5\x99 \xff\n"           // 5: no CP437 glyph, no UTF-8
                   "NAME: CAF\xc3\xa9 FEVER\n"        // 6: the same name again
                   "NAME: NO SYMPTOMS\n"              // 7
                   "CAUSE: X\n");
  std::string err;
  EXPECT_EQ(Tool("build " + source + " " + dat, &err), 1);
  const std::string at = source + ": ";
  EXPECT_EQ(err, at + "line 1: lower case stored as capitals\n" + at +
                     "line 3: holds the control byte 0x1B\n" + at +
                     "line 4: holds \"^\", which the record display takes as a colour code\n" + at +
                     "line 4: holds \"^\", which the record display takes as a colour code\n" + at +
                     "line 5: holds U+0159 (\xc5\x99), which code page 437 callers cannot see\n" +
                     at + "line 5: holds the byte 0xFF, which is not UTF-8\n" + at +
                     "line 6: CAF\x82 FEVER is given twice (first on line 1)\n" + at +
                     "line 6: CAF\x82 FEVER has no SYMPTOM line, so diagnose can never find it\n" +
                     at +
                     "line 7: NO SYMPTOMS has no SYMPTOM line, so diagnose can never find it\n");
  EXPECT_FALSE(std::filesystem::exists(dat));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "curalex.ref"));

  // Converted text builds: é is stored as its code page 437 byte, and dumps back as UTF-8.
  // A record whose prevention lines leave no room for its source builds, and is named.
  std::string full = "NAME: FULL\nSYMPTOM: X\nSOURCE: WHO\n";
  // Seven of the eight prevention lines are used and the source takes two rows, its label and its
  // text. This costs a message but not the build, which still exits with 0.
  for (int i = 0; i < 7; ++i) full += "PREVENTION: LINE\n";
  fakes::WriteFile(source, "NAME: Caf\xc3\xa9 fever\nSYMPTOM: fever\n" + full);
  EXPECT_EQ(Tool("build " + source + " " + dat, &err), 0);
  EXPECT_EQ(err, at + "line 1: lower case stored as capitals\n" + at +
                     "line 2: lower case stored as capitals\n" + at +
                     "line 3: PREVENTION leaves no two rows free, so page two cannot show the "
                     "source\n");
  EXPECT_EQ(fakes::ReadRecords(dat)[0].IllnessName().substr(0, 10), "CAF\x82 FEVER");
  const std::string back = (dir.path() / "back.txt").string();
  ASSERT_EQ(Tool("dump " + dat + " " + back), 0);
  EXPECT_EQ(fakes::ReadFile(back).substr(0, 18), "NAME: CAF\xc3\xa9 FEVER\n");
  // Every byte a record may hold comes back, 0xFF (shown as a blank) included.
  std::string all;
  // b is an int because an unsigned char could not pass 0xFF and the loop would not end. The bytes
  // left out are 127, the small letters, which would come back as capitals, and the colour codes.
  for (int b = 0x20; b <= 0xFF; ++b)
    if (b != 127 && !(b >= 'a' && b <= 'z') && lintel::CodeColour(static_cast<char>(b)) < 0)
      all += static_cast<char>(b);
  EXPECT_EQ(curalex::CheckSourceText(curalex::SourceTextFromRecord(all)).text, all);
}

// Page two: the source after the prevention lines, on rows the page leaves blank.
struct PageTwo : ::testing::Test {
  fakes::DoorHarness h;
  curalex::Application app{h.door};
  void SetUp() override {
    h.ConnectCaller(false, false);
    h.door.input().ArrowKeyMode = true;
  }
  // The 8 rows of prevention as sent, after the label.
  Lines PreventionRows(const IllnessRecord& r) {
    app.record() = r;
    // The record is put straight into the application, so no search is needed first. The two keys
    // that page through it are queued before ShowRecord runs, since it waits for them.
    h.Caller("xx");
    app.ShowRecord();
    const std::string sent = h.TakeSent();
    // 22 is the length of the label with its line end, so at stands on the first prevention row.
    size_t at = sent.find("Prevention / Misc. :\r\n") + 22;
    Lines rows;
    for (int i = 0; i < 8; ++i) {
      const size_t end = sent.find("\r\n", at);
      rows.push_back(sent.substr(at, end - at));
      at = end + 2;
    }
    return rows;
  }
};

TEST_F(PageTwo, TheSourceTakesTheBlankRowsAfterThePreventionLines) {
  IllnessRecord r = fakes::MakeRecord("FLU", {"FEVER"});
  r.SetLine(IllnessRecord::kPrevention, 1, "GET THE FLU VACCINE");
  r.SetLine(IllnessRecord::kPrevention, 3, "STAY AT HOME");
  h.Write("curalex.ref", SourceIndex::Format({{"FLU", curalex::RecordChecksum(r), "2026-01-10",
                                               "WHO: INFLUENZA (SEASONAL)"}}));
  const std::string blank(80, ' ');
  EXPECT_EQ(PreventionRows(r), (Lines{"GET THE FLU VACCINE" + std::string(61, ' '), blank,
                                      "STAY AT HOME" + std::string(68, ' '),
                                      "Source, reviewed 2026-01-10 :", "WHO: INFLUENZA (SEASONAL)",
                                      blank, blank, blank}));

  IllnessRecord edited = r;
  edited.SetLine(IllnessRecord::kPrevention, 2, "WASH HANDS");
  EXPECT_EQ(PreventionRows(edited)[3], "Source : edited on this BBS");

  // Too few blank rows: the source is left out and every line is shown as it was.
  IllnessRecord full = r;
  for (size_t k = 1; k <= 7; ++k) full.SetLine(IllnessRecord::kPrevention, k, "LINE");
  h.Write("curalex.ref",
          SourceIndex::Format({{"FLU", curalex::RecordChecksum(full), "2026-01-10", "WHO"}}));
  EXPECT_EQ(PreventionRows(full)[7], blank);
  std::filesystem::remove(h.Path("curalex.ref"));
  EXPECT_EQ(PreventionRows(r)[3], blank);

  // A file named in other letters is found, and found again while it stays; one spelt exactly
  // that comes later is the one read.
  h.Write("CURALEX.REF",
          SourceIndex::Format({{"FLU", curalex::RecordChecksum(r), "2026-01-10", "NHS: FLU"}}));
  EXPECT_EQ(PreventionRows(r)[4], "NHS: FLU");
  EXPECT_EQ(PreventionRows(r)[4], "NHS: FLU");
  h.Write("curalex.ref",
          SourceIndex::Format({{"FLU", curalex::RecordChecksum(r), "2026-01-10", "WHO: FLU"}}));
  EXPECT_EQ(PreventionRows(r)[4], "WHO: FLU");
}

}  // namespace
