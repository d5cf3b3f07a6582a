// The chunked record scan: the same records as the per-record test of the joined text, hits
// that run across record and chunk edges, a file cut short or replaced under a scan, and no
// lock held while the caller reads a match.
#include "curalex/record_scan.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>

#include <random>

#include "curalex/application.h"
#include "curalex/record_file_rebuild.h"
#include "curalex/record_matching.h"
#include "support/door_harness.h"
#include "support/records.h"

namespace {

using curalex::FieldSpan;
using curalex::IllnessRecord;
using curalex::RecordFile;
using curalex::RecordScan;
using curalex::SearchTerm;
using fakes::MakeRecord;

constexpr size_t kSize = IllnessRecord::kSize;

// Whether another process could take the exclusive lock the rebuild and the editor take.
bool ExclusiveLockFree(const std::filesystem::path& path) {
  platform::UniqueFd fd(open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.Get() < 0) return true;
  if (flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) return false;
  flock(fd.Get(), LOCK_UN);
  return true;
}

// What the scan must find: each record's joined text tested term by term.
std::vector<int32_t> OneByOne(const std::vector<IllnessRecord>& records, FieldSpan field,
                              const std::vector<SearchTerm>& terms) {
  std::vector<int32_t> found;
  std::string text;
  for (size_t i = 0; i < records.size(); ++i) {
    if (field.offset == curalex::kSymptomField.offset)
      curalex::BuildSymptomText(records[i], text);
    else
      curalex::BuildSearchText(records[i], text);
    bool all = true;
    for (const SearchTerm& t : terms) all = all && t.FoundIn(text);
    if (all) found.push_back(static_cast<int32_t>(i + 1));
  }
  return found;
}

struct ScanCase : ::testing::Test {
  fakes::TempDir dir;
  fakes::RecordingFileSystem files;
  std::filesystem::path dat = dir.path() / "curalex.dat";
  RecordFile file{files, dat, dir.path() / "cur.$$$"};
  std::vector<IllnessRecord> records;

  void Write() { fakes::WriteRecords(dat, records); }
  // The numbers of the records the scan gives, told apart by their bytes.
  std::vector<int32_t> Scan(FieldSpan field, const std::vector<SearchTerm>& terms, int32_t chunk) {
    file.Open();
    RecordScan scan(file, field, terms, chunk);
    std::vector<int32_t> found;
    IllnessRecord r;
    while (scan.Next(r)) {
      int32_t n = 0;
      for (size_t i = 0; i < records.size() && n == 0; ++i)
        if (records[i].bytes == r.bytes) n = static_cast<int32_t>(i + 1);
      found.push_back(n);
    }
    file.Close();
    return found;
  }
};

// Random records of a few letters in both cases (and the bytes beside a to z, which are not
// upper-cased), random forms of one or two terms, and forms planted across record edges:
// every chunk size finds what the per-record test finds.
TEST_F(ScanCase, FindsWhatThePerRecordTestFindsOnARandomFile) {
  std::mt19937 random(20270104);
  const std::string letters = "ABab  @`{z";
  auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); };
  records.resize(300);
  for (IllnessRecord& r : records)
    for (char& c : r.bytes) c = letters[pick(letters.size())];
  auto form = [&] {
    const std::string upper = "AB @`{Z";
    std::string f(4 + pick(6), ' ');
    for (char& c : f) c = upper[pick(upper.size())];
    return f;
  };
  const FieldSpan fields[] = {curalex::kSymptomField, curalex::kNameAndDefinitionField};
  for (int trial = 0; trial < 40; ++trial) {
    std::vector<SearchTerm> terms(1 + pick(2));
    for (SearchTerm& t : terms) {
      t.entry = form();
      for (size_t k = pick(4); k > 0; --k) t.alternatives.push_back(form());
    }
    if (trial % 10 == 9) terms[0].alternatives.push_back("");  // found in any text
    std::vector<IllnessRecord> planted = records;
    for (const FieldSpan& field : fields) {
      // The first form split over the edge of records k and k + 1, and whole at both ends
      // of a field.
      const std::string& f = terms[0].entry;
      for (size_t k : {1u, 2u, 5u, 6u, 20u, 98u}) {
        const size_t cut = 1 + pick(f.size() - 1);
        std::copy_n(f.data(), cut, records[k].bytes.data() + field.offset + field.width - cut);
        std::copy_n(f.data() + cut, f.size() - cut, records[k + 1].bytes.data() + field.offset);
      }
      std::copy_n(f.data(), f.size(), records[150].bytes.data() + field.offset);
      std::copy_n(f.data(), f.size(),
                  records[151].bytes.data() + field.offset + field.width - f.size());
      Write();
      const std::vector<int32_t> expected = OneByOne(records, field, terms);
      for (int32_t chunk : {1, 2, 3, 7, 300, RecordScan::kChunkRecords})
        EXPECT_EQ(Scan(field, terms, chunk), expected)
            << "trial " << trial << ", chunk " << chunk << ", field at " << field.offset;
      records = planted;
    }
  }
}

// A word split over two records' fields is in neither; whole at a field's end or start it
// is, on either side of a chunk's edge.
TEST_F(ScanCase, AWordRunningIntoTheNextRecordIsInNeither) {
  struct Case {
    const char* what;
    FieldSpan field;
    std::function<void(IllnessRecord&, std::string_view)> at_end, at_start;
  } cases[] = {
      {"symptoms", curalex::kSymptomField,
       [](IllnessRecord& r, std::string_view s) {
         r.SetLine(IllnessRecord::kSymptoms, 10, std::string(80 - s.size(), ' ') + std::string(s));
       },
       [](IllnessRecord& r, std::string_view s) {
         r.SetLine(IllnessRecord::kSymptoms, 1, std::string(s));
       }},
      {"name and definition", curalex::kNameAndDefinitionField,
       [](IllnessRecord& r, std::string_view s) {
         r.SetLine(IllnessRecord::kDefinition, 12,
                   std::string(80 - s.size(), ' ') + std::string(s));
       },
       [](IllnessRecord& r, std::string_view s) {
         r.Set(IllnessRecord::kIllnessName, std::string(s));
       }},
  };
  for (const Case& c : cases) {
    records.assign(6, MakeRecord(""));
    for (IllnessRecord& r : records) r.Blank();
    c.at_end(records[0], "HEA");  // into record 2, in the same chunk of two
    c.at_start(records[1], "dache");
    c.at_end(records[1], "HEA");  // into record 3, the next chunk of two
    c.at_start(records[2], "DACHE");
    c.at_end(records[3], "headache");    // whole, at the end of a chunk of two
    c.at_start(records[4], "HEADACHE");  // whole, at the start of the next
    Write();
    const std::vector<SearchTerm> terms = {{"HEADACHE", {}}};
    ASSERT_EQ(OneByOne(records, c.field, terms), (std::vector<int32_t>{4, 5})) << c.what;
    for (int32_t chunk : {1, 2, 3, 4, RecordScan::kChunkRecords})
      EXPECT_EQ(Scan(c.field, terms, chunk), (std::vector<int32_t>{4, 5}))
          << c.what << ", chunk " << chunk;
  }
}

// A file cut short while the scan runs (here: inside the scan's second read, after its lock)
// ends the scan at its last whole record; what was read before stays whole.
TEST_F(ScanCase, AFileCutShortUnderTheScanEndsAtItsLastWholeRecord) {
  struct Case {
    int64_t cut_to;  // bytes
    std::vector<int32_t> found;
  } cases[] = {
      {static_cast<int64_t>(4 * kSize + kSize / 2), {1, 2, 3, 4}},
      {static_cast<int64_t>(6 * kSize), {1, 2, 3, 4, 5, 6}},
      {static_cast<int64_t>(2 * kSize + 7), {1, 2, 3}},  // inside the chunk already read
      {0, {1, 2, 3}},
  };
  for (const Case& c : cases) {
    records.clear();
    for (int i = 0; i < 10; ++i) records.push_back(MakeRecord("R" + std::to_string(i), {"ITCH"}));
    Write();
    int reads = 0;
    bool locked_while_reading = true;
    files.before_read = [&](const std::filesystem::path&, int64_t, size_t) {
      locked_while_reading = locked_while_reading && !ExclusiveLockFree(dat);
      if (++reads == 2) std::filesystem::resize_file(dat, static_cast<uintmax_t>(c.cut_to));
    };
    EXPECT_EQ(Scan(curalex::kSymptomField, {{"ITCH", {}}}, 3), c.found) << c.cut_to;
    EXPECT_TRUE(locked_while_reading);  // each read under the shared lock
    EXPECT_TRUE(ExclusiveLockFree(dat));
    files.before_read = nullptr;
  }
}

// A caller reading matches, on a file of more than one chunk.
struct CallerScan : ::testing::Test {
  fakes::DoorHarness h;
  curalex::Application app{h.door};
  std::filesystem::path dat = h.Path("curalex.dat");
  void SetUp() override {
    h.ConnectCaller(false, false);
    h.door.input().ArrowKeyMode = true;
  }
  // Filler records with matches at the numbers given (from 1).
  static std::vector<IllnessRecord> File(int32_t count, const std::vector<int32_t>& matches,
                                         const std::string& prefix) {
    std::vector<IllnessRecord> out(static_cast<size_t>(count), MakeRecord("FILLER", {"COUGH"}));
    for (int32_t n : matches)
      out[static_cast<size_t>(n - 1)] =
          MakeRecord(prefix + std::to_string(n), {"AN ITCH", "A RASH"});
    return out;
  }
  // Keys for one shown record: the two page waits, the Enter prompt and the MORE answer.
  static std::string Seen(const std::string& more) { return "xx\r" + more + "\r"; }
  // A Diagnose whose caller reads the first match, types Y at MORE ten seconds later, and
  // Enter ten seconds after that, then reads `more` matches. at_more runs at each send while
  // the caller has typed Y and not yet Enter: the door is at the MORE prompt.
  void DiagnoseWithAPause(int more, const std::function<void()>& at_more) {
    h.Caller("itch\rrash\rxx\r");
    h.Caller("y", 10'000);
    std::string rest = "\r";
    for (int i = 0; i < more; ++i) rest += Seen("y");
    h.Caller(rest + "\r", 20'000);
    h.transports.line().while_sending = [this, at_more] {
      if (h.clock.ms() >= 10'000 && h.clock.ms() < 20'000) at_more();
    };
    app.Diagnose();
    h.transports.line().while_sending = nullptr;
  }
};

// The rebuild of the sysop's tool takes the file's exclusive lock and renames a new file in
// place while the caller is at the MORE prompt: it never waits, and the scan goes on through
// the old file whole; the next scan reads the new one.
TEST_F(CallerScan, ARebuildDoesNotWaitForACallerAtTheMorePrompt) {
  fakes::WriteRecords(dat, File(2 * RecordScan::kChunkRecords, {1, 1500}, "OLD "));
  std::string built;
  for (const IllnessRecord& r : File(3, {2, 3}, "NEW ")) built.append(r.bytes.data(), kSize);
  int checks = 0;
  bool lock_free = true, rebuilt = false;
  DiagnoseWithAPause(1, [&] {
    ++checks;
    lock_free = lock_free && ExclusiveLockFree(dat);
    if (rebuilt || !lock_free) return;  // a rebuild would wait for ever
    EXPECT_TRUE(curalex::ReplaceRecordFile(h.files, dat, built, true).empty());
    rebuilt = true;
  });
  EXPECT_TRUE(rebuilt);
  EXPECT_TRUE(lock_free) << "the record file was locked at the MORE prompt";
  EXPECT_GT(checks, 0);
  EXPECT_EQ(fakes::ShownIllnesses(h.TakeSent()), (std::vector<std::string>{"OLD 1", "OLD 1500"}));
  EXPECT_EQ(fakes::ReadFile(dat), built);
  h.Caller("itch\rrash\r" + Seen("y") + Seen("y") + "\r");
  app.Diagnose();
  EXPECT_EQ(fakes::ShownIllnesses(h.TakeSent()), (std::vector<std::string>{"NEW 2", "NEW 3"}));
}

// The file cut in the middle of a record while the caller reads the first match: the scan
// shows the whole records left and ends as a scan does, at the Enter prompt.
TEST_F(CallerScan, AFileCutShortAtTheMorePromptEndsTheScanSanely) {
  fakes::WriteRecords(dat, File(2000, {1, 1000, 1500}, "ILLNESS "));
  bool cut = false;
  DiagnoseWithAPause(1, [&] {
    if (!cut) std::filesystem::resize_file(dat, 1200 * kSize + kSize / 2);
    cut = true;
  });
  const std::string sent = h.TakeSent();
  EXPECT_TRUE(cut);
  EXPECT_EQ(fakes::ShownIllnesses(sent), (std::vector<std::string>{"ILLNESS 1", "ILLNESS 1000"}));
  EXPECT_NE(sent.rfind("Press (ENTER) to Continue"), std::string::npos);
}

}  // namespace
