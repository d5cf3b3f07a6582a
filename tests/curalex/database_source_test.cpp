// The readable database source and the curalex-db tool.
#include "curalex/database_source.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "support/door_harness.h"
#include "support/records.h"

namespace {

int Tool(const std::string& args) {
  return WEXITSTATUS(std::system((std::string(CURALEX_DB_BINARY) + " " + args + " 2>/dev/null").c_str()));
}

TEST(DatabaseSource, TheShippedSourceRoundTripsThroughTheTool) {
  fakes::TempDir dir;
  const std::string source = std::string(CURALEX_SOURCE_DIR) + "/data/illnesses.txt";
  const std::string dat = (dir.path() / "curalex.dat").string(), back = (dir.path() / "back.txt").string();
  ASSERT_EQ(Tool("build " + source + " " + dat), 0);
  auto records = fakes::ReadRecords(dat);
  EXPECT_GE(records.size(), 40u);
  for (const auto& r : records) {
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
  EXPECT_EQ(fakes::ReadFile(dat), fakes::ReadFile(dat2));
  // The source as dumped is the same text once comments and blank lines are set aside.
  EXPECT_EQ(curalex::FormatSource(curalex::ParseSource(fakes::ReadFile(back)).records), fakes::ReadFile(back));
}

TEST(DatabaseSource, BlankLinesInsideAFieldSurvive) {
  const std::string text = "NAME: X\nDEFINITION:\nDEFINITION: SECOND LINE\nSYMPTOM: ONE\n";
  auto parsed = curalex::ParseSource(text);
  ASSERT_TRUE(parsed.problems.empty());
  EXPECT_EQ(parsed.records[0].Definition(1), std::string(80, ' '));
  EXPECT_EQ(parsed.records[0].Definition(2).substr(0, 11), "SECOND LINE");
  EXPECT_EQ(curalex::FormatSource(parsed.records),
            "NAME: X\nDEFINITION:\nDEFINITION: SECOND LINE\nRISK GROUP:\nSYMPTOM: ONE\nCAUSE:\n");
}

TEST(DatabaseSource, ProblemsNameTheirLinesAndNothingIsWritten) {
  const std::string text = "SYMPTOM: BEFORE ANY NAME\n"
                           "NAME: " + std::string(51, 'N') + "\n"
                           "BODY PARTS: A\nBODY PARTS: B\nBODY PARTS: C\n"
                           "CAUSE " "NO COLON\n"
                           "RISK GROUP: " + std::string(81, 'R') + "\n";
  auto parsed = curalex::ParseSource(text);
  ASSERT_EQ(parsed.problems.size(), 5u);
  EXPECT_EQ(parsed.problems[0].substr(0, 7), "line 1:");
  EXPECT_EQ(parsed.problems[1], "line 2: NAME is longer than 50 characters");
  EXPECT_EQ(parsed.problems[2], "line 5: BODY PARTS has more than 2 line(s)");
  EXPECT_EQ(parsed.problems[3].substr(0, 7), "line 6:");
  EXPECT_EQ(parsed.problems[4], "line 7: RISK GROUP is longer than 80 characters");

  fakes::TempDir dir;
  fakes::WriteFile(dir.path() / "bad.txt", text);
  EXPECT_EQ(Tool("build " + (dir.path() / "bad.txt").string() + " " + (dir.path() / "out.dat").string()), 1);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "out.dat"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);  // no temporary left
}

}  // namespace
