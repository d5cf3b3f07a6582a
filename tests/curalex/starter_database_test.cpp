// The starter database as shipped: the symptom pairs callers type at night find the records
// they should, the emergencies come first, and every record is sourced and reviewed.
#include <gtest/gtest.h>

#include <algorithm>

#include "curalex/database_source.h"
#include "curalex/record_matching.h"
#include "curalex/synonyms.h"
#include "lintel/text.h"
#include "support/door_harness.h"

namespace {

const std::string kData = std::string(CURALEX_SOURCE_DIR) + "/data/";

// Trimmed so that padding around the stored name reaches neither the comparisons nor the failure
// messages.
std::string Name(const curalex::IllnessRecord& r) {
  return lintel::Trim(std::string(r.IllnessName()));
}

TEST(StarterDatabase, CallersPairsFindTheRecordsTheyShould) {
  const curalex::ParsedSource source =
      curalex::ParseSource(fakes::ReadFile(kData + "illnesses.txt"));
  // Stops the test here, since a source with problems would make the searches below meaningless.
  // The message is built only on failure, when there is a first problem to show.
  ASSERT_TRUE(source.problems.empty()) << source.problems.front();
  const curalex::SynonymTable table =
      curalex::SynonymTable::Parse(fakes::ReadFile(kData + "synonyms.txt"));
  struct Pair {
    std::string first, second, record;
  } pairs[] = {
      {"CHEST PAIN", "SWEATING", "HEART ATTACK"}, {"CHEST PAIN", "NAUSEA", "HEART ATTACK"},
      {"HEADACHE", "STIFF NECK", "MENINGITIS"},   {"WEAKNESS", "NUMBNESS", "STROKE"},
      {"THIRST", "URINATION", "TYPE 1 DIABETES"}, {"ABDOMINAL PAIN", "VOMITING", "APPENDICITIS"},
      {"SNEEZING", "RUNNY NOSE", "COMMON COLD"},
  };
  // One buffer serves all the records. The searches rely on BuildSymptomText replacing its
  // contents, or symptoms of earlier records would count for later ones.
  std::string text;
  for (const Pair& p : pairs) {
    const curalex::SearchTerm a{p.first, table.Alternatives(p.first)};
    const curalex::SearchTerm b{p.second, table.Alternatives(p.second)};
    std::vector<std::string> found;
    for (const curalex::IllnessRecord& r : source.records) {
      curalex::BuildSymptomText(r, text);
      // Both terms must be found in the same record's text; each may match as typed or through its
      // own alternatives.
      if (a.FoundIn(text) && b.FoundIn(text)) found.push_back(Name(r));
    }
    // The expected name need only begin the record's name, so a record may carry more words after
    // it. Other records may match the pair too.
    EXPECT_NE(std::find_if(found.begin(), found.end(),
                           [&](const std::string& n) { return n.rfind(p.record, 0) == 0; }),
              found.end())
        << p.first << " + " << p.second;
  }
  // Spellings and lay words find records too.
  for (auto [first, second] : std::vector<std::pair<std::string, std::string>>{
           {"HEADACHES", "FEVER"}, {"DIARRHOEA", "VOMITING"}, {"TUMMY PAIN", "THROWING UP"}}) {
    const curalex::SearchTerm a{first, table.Alternatives(first)};
    const curalex::SearchTerm b{second, table.Alternatives(second)};
    // Here it is enough that some record holds both terms; which one is left open, unlike the
    // pairs above.
    bool any = false;
    for (const curalex::IllnessRecord& r : source.records) {
      curalex::BuildSymptomText(r, text);
      any = any || (a.FoundIn(text) && b.FoundIn(text));
    }
    EXPECT_TRUE(any) << first << " + " << second;
  }
}

TEST(StarterDatabase, EmergenciesFirstAndEveryRecordSourcedAndReviewed) {
  const curalex::ParsedSource source =
      curalex::ParseSource(fakes::ReadFile(kData + "illnesses.txt"));
  // Must stop the test on failure, because the loop below indexes the first nine records without a
  // check of its own.
  ASSERT_GE(source.records.size(), 100u);
  std::vector<std::string> first;
  // Records are taken in the order ParseSource returns them. The five emergencies may stand in any
  // order among these nine, but moving one further down the source fails the test.
  for (size_t i = 0; i < 9; ++i) first.push_back(Name(source.records[i]));
  for (const char* emergency : {"HEART ATTACK", "STROKE", "MENINGITIS", "SEPSIS", "ANAPHYLAXIS"})
    EXPECT_NE(std::find_if(first.begin(), first.end(),
                           [&](const std::string& n) { return n.rfind(emergency, 0) == 0; }),
              first.end())
        << emergency;
  // Origins and records are parallel lists: entry i of one belongs to entry i of the other. The
  // loop below indexes both with one counter, so unequal sizes must end the test here.
  ASSERT_EQ(source.origins.size(), source.records.size());
  // Review dates are compared as text, which gives calendar order as long as they are written
  // year, month, day with leading zeros. An empty date sorts before any other and fails.
  for (size_t i = 0; i < source.origins.size(); ++i) {
    EXPECT_FALSE(source.origins[i].source.empty()) << Name(source.records[i]);
    // Reviewed within the last two years of the day this was written: none is overdue.
    EXPECT_GE(source.origins[i].reviewed, "2025-01-01") << Name(source.records[i]);
  }
}

}  // namespace
