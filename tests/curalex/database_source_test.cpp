// The readable database source and the curalex-db tool.
#include "curalex/database_source.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "support/door_harness.h"
#include "support/records.h"

namespace {

using curalex::IllnessRecord;

// Runs curalex-db through the shell and returns its exit code, with whatever it writes to standard
// error thrown away. The arguments are pasted into the command line unquoted, so paths passed here
// must hold no spaces or shell characters.
int Tool(const std::string& args) {
  return WEXITSTATUS(
      std::system((std::string(CURALEX_DB_BINARY) + " " + args + " 2>/dev/null").c_str()));
}

// Goes text to binary to text to binary and compares the two binary files. The shipped text can't
// be compared with the dumped one directly, because a dump doesn't carry over comments and blank
// lines.
TEST(DatabaseSource, TheShippedSourceRoundTripsThroughTheTool) {
  fakes::TempDir dir;
  const std::string source = std::string(CURALEX_SOURCE_DIR) + "/data/illnesses.txt";
  const std::string dat = (dir.path() / "curalex.dat").string(),
                    back = (dir.path() / "back.txt").string();
  ASSERT_EQ(Tool("build " + source + " " + dat), 0);
  auto records = fakes::ReadRecords(dat);
  // A floor rather than an exact count lets illnesses be added without touching the test, and it
  // keeps the loop below from passing on an empty file.
  EXPECT_GE(records.size(), 40u);
  for (const auto& r : records) {
    // Fields come back padded with blanks to their full width, 50 for the name and 80 for the
    // others, so an empty field equals a string of blanks and not "". Of the fields with several
    // lines only the first line has to be filled.
    EXPECT_NE(r.IllnessName(), std::string(50, ' '));
    EXPECT_NE(r.Definition(1), std::string(80, ' '));
    EXPECT_NE(r.BodyParts(1), std::string(80, ' '));
    EXPECT_NE(r.RiskGroup(), std::string(80, ' '));
    EXPECT_NE(r.Symptoms(1), std::string(80, ' '));
    EXPECT_NE(r.Cause(), std::string(80, ' '));
    EXPECT_NE(r.Prevention(1), std::string(80, ' '));
  }
  ASSERT_EQ(Tool("dump " + dat + " " + back), 0);
  const std::string dat2 = (dir.path() / "again.dat").string();
  ASSERT_EQ(Tool("build " + back + " " + dat2), 0);
  // Equal bytes prove that the dump left out nothing that build stores in a record.
  EXPECT_EQ(fakes::ReadFile(dat), fakes::ReadFile(dat2));
  // The source as dumped is the same text once comments and blank lines are set aside, the
  // records' sources and review dates included.
  const auto dumped = curalex::ParseSource(fakes::ReadFile(back));
  // The origins are passed along with the records because the records alone don't hold the sources
  // and review dates. Without them the text formatted here would lack lines that the dump has.
  EXPECT_EQ(curalex::FormatSource(dumped.records, dumped.origins), fakes::ReadFile(back));
}

TEST(DatabaseSource, BlankLinesInsideAFieldSurvive) {
  const std::string text = "NAME: X\nDEFINITION:\nDEFINITION: SECOND LINE\nSYMPTOM: ONE\n";
  auto parsed = curalex::ParseSource(text);
  ASSERT_TRUE(parsed.problems.empty());
  EXPECT_EQ(parsed.records[0].Definition(1), std::string(80, ' '));
  // The first 11 characters are the text itself; the rest of the 80 is padding.
  EXPECT_EQ(parsed.records[0].Definition(2).substr(0, 11), "SECOND LINE");
  // RISK GROUP and CAUSE are written even when empty, while BODY PARTS and PREVENTION, which have
  // no filled line, are left out. The unused definition lines after the second are dropped too.
  EXPECT_EQ(curalex::FormatSource(parsed.records),
            "NAME: X\nDEFINITION:\nDEFINITION: SECOND LINE\nRISK GROUP:\nSYMPTOM: ONE\nCAUSE:\n");
}

TEST(DatabaseSource, ProblemsNameTheirLinesAndNothingIsWritten) {
  const std::string text =
      "SYMPTOM: BEFORE ANY NAME\n"
      "NAME: " +
      std::string(51, 'N') +
      "\n"
      "BODY PARTS: A\nBODY PARTS: B\nBODY PARTS: C\n"
      "CAUSE "
      "NO COLON\n"
      "RISK GROUP: " +
      std::string(81, 'R') + "\n";
  auto parsed = curalex::ParseSource(text);
  // Parsing goes on after a fault, so one run reports them all in line order. The assertion stops
  // the test before the indexing below could run past the end.
  ASSERT_EQ(parsed.problems.size(), 5u);
  EXPECT_EQ(parsed.problems[0].substr(0, 7), "line 1:");
  EXPECT_EQ(parsed.problems[1], "line 2: NAME is longer than 50 characters");
  EXPECT_EQ(parsed.problems[2], "line 5: BODY PARTS has more than 2 line(s)");
  EXPECT_EQ(parsed.problems[3].substr(0, 7), "line 6:");
  EXPECT_EQ(parsed.problems[4], "line 7: RISK GROUP is longer than 80 characters");

  fakes::TempDir dir;
  fakes::WriteFile(dir.path() / "bad.txt", text);
  EXPECT_EQ(
      Tool("build " + (dir.path() / "bad.txt").string() + " " + (dir.path() / "out.dat").string()),
      1);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "out.dat"));
  // The one entry left is bad.txt itself.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}),
            1);  // no temporary left
}

// Every bound of the source, at the bound and past it: a record of NAME then `count` lines
// of one field, each `width` characters long.
TEST(DatabaseSource, EveryBoundIsHeldAndEveryLinePastItIsReported) {
  struct Bound {
    std::string key;
    size_t offset, lines, width;
  } bounds[] = {{"NAME", 0, 1, 50},
                {"DEFINITION", IllnessRecord::kDefinition, 12, 80},
                {"BODY PARTS", IllnessRecord::kBodyParts, 2, 80},
                {"RISK GROUP", IllnessRecord::kRiskGroup.offset, 1, 80},
                {"SYMPTOM", IllnessRecord::kSymptoms, 10, 80},
                {"CAUSE", IllnessRecord::kCause.offset, 1, 80},
                {"PREVENTION", IllnessRecord::kPrevention, 8, 80}};
  // Line i is filled with the letter 'A' + i, so a line stored in the wrong place shows up as the
  // wrong letter. NAME gets no "NAME: X" before it, since its own line starts the record.
  auto source = [](const Bound& b, size_t count, size_t width) {
    std::string text = b.key == "NAME" ? "" : "NAME: X\n";
    for (size_t i = 0; i < count; ++i)
      text += b.key + ": " + std::string(width, static_cast<char>('A' + i)) + "\n";
    return text;
  };
  for (const Bound& b : bounds) {
    const size_t first = b.key == "NAME" ? 1 : 2;  // the line number of the field's first line
    auto full = curalex::ParseSource(source(b, b.lines, b.width));
    EXPECT_TRUE(full.problems.empty()) << b.key;
    ASSERT_EQ(full.records.size(), 1u) << b.key;
    // For DEFINITION this is the field's offset + 11 * 80, where the twelfth line must read as 80
    // times 'L'.
    const size_t last = b.offset + (b.lines - 1) * b.width;  // the field's last line, filled
    EXPECT_EQ(full.records[0].Field({last, b.width}),
              std::string(b.width, static_cast<char>('A' + b.lines - 1)))
        << b.key;

    // Two lines past the field: the second of them would be stored outside the record.
    if (b.key != "NAME") {
      auto over = curalex::ParseSource(source(b, b.lines + 2, 1));
      const std::string more = b.key + " has more than " + std::to_string(b.lines) + " line(s)";
      EXPECT_EQ(over.problems, (std::vector<std::string>{
                                   "line " + std::to_string(first + b.lines) + ": " + more,
                                   "line " + std::to_string(first + b.lines + 1) + ": " + more}))
          << b.key;
    }
    auto wide = curalex::ParseSource(source(b, 1, b.width + 1));
    EXPECT_EQ(wide.problems, (std::vector<std::string>{"line " + std::to_string(first) + ": " +
                                                       b.key + " is longer than " +
                                                       std::to_string(b.width) + " characters"}))
        << b.key;
  }
}

TEST(DatabaseSource, TheToolRefusesAFieldOverflowWithItsLineNumber) {
  fakes::TempDir dir;
  std::string text = "NAME: FLU\n";
  for (int i = 1; i <= 10; ++i) text += "PREVENTION: STEP " + std::to_string(i) + "\n";
  fakes::WriteFile(dir.path() / "over.txt", text);
  const std::filesystem::path out = dir.path() / "out.dat", err = dir.path() / "err.txt";
  // The command is put together here instead of through Tool, which discards the messages this
  // test has to read.
  const std::string command = std::string(CURALEX_DB_BINARY) + " build " +
                              (dir.path() / "over.txt").string() + " " + out.string() + " 2>" +
                              err.string();
  const int status = std::system(command.c_str());
  // std::system returns a wait status, and its exit code means something only after a normal exit.
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_NE(WEXITSTATUS(status), 0);
  const std::string message = fakes::ReadFile(err);
  EXPECT_NE(message.find("line 10: PREVENTION has more than 8 line(s)"), std::string::npos)
      << message;
  EXPECT_NE(message.find("line 11: PREVENTION has more than 8 line(s)"), std::string::npos)
      << message;
  EXPECT_FALSE(std::filesystem::exists(out));
}

}  // namespace
