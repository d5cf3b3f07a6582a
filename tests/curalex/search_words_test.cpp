// The synonym table and the warning phrases, as parsed and as shipped in data/.
#include <gtest/gtest.h>

#include "curalex/synonyms.h"
#include "curalex/warning_phrases.h"
#include "support/door_harness.h"

namespace {

using curalex::SearchTerm;
using curalex::SynonymTable;
using curalex::Warning;
using curalex::WarningPhrases;

using Forms = std::vector<std::string>;

// The vectors are compared whole, so the order of the alternatives counts as well as their text.
// Forms come back in upper case, the rest of the entry stays as typed, trailing space included,
// and the entry itself is not among them.
TEST(Synonyms, GroupsStandForEachOtherAndOneWayLinesOnlyForTheirWord) {
  const SynonymTable table = SynonymTable::Parse(
      "# a comment, with commas\n"
      "\n"
      "diarrhea, Diarrhoea ,DIARREA\r\n"
      "FEVER: TEMPERATURE, HIGH TEMPERATURE\n"
      "lonely\n"
      ": NO WORD\n");
  // Two groups: the comma line and the FEVER line. A word alone on its line has nothing to stand
  // for, and a colon with no word before it has nothing to lead to, so neither adds a group.
  EXPECT_EQ(table.GroupCount(), 2u);
  struct Case {
    std::string entry;
    Forms forms;
  } cases[] = {
      {"diarrhoea", {"DIARRHEA", "DIARREA"}},
      {"Bloody DIARREA ", {"BLOODY DIARRHEA ", "BLOODY DIARRHOEA "}},
      {"temperature", {"FEVER"}},
      // Each occurrence of each member on its own: no chains, no repeats.
      {"HIGH TEMPERATURE", {"HIGH FEVER", "FEVER"}},
      {"TEMPERATURE TEMPERATURE", {"FEVER TEMPERATURE", "TEMPERATURE FEVER"}},
      {"fever", {}},
      {"LONELY", {}},
      {"NO WORD", {}},
  };
  // HIGH TEMPERATURE shows the rule: swapping the member TEMPERATURE inside it gives HIGH FEVER,
  // and swapping the whole member gives FEVER.
  for (const Case& c : cases) EXPECT_EQ(table.Alternatives(c.entry), c.forms) << c.entry;
}

TEST(Synonyms, AShortMemberInALongEntryMakesABoundedList) {
  const SynonymTable table = SynonymTable::Parse("A, B, C, D, E, F\n");
  // Each of the 80 letters is a place where A could become one of five others, 400 forms in all,
  // so the list must stop exactly at its cap.
  EXPECT_EQ(table.Alternatives(std::string(80, 'A')).size(), SynonymTable::kMostAlternatives);
}

TEST(Synonyms, ATermIsFoundAsTypedOrInAnyOtherForm) {
  const SearchTerm term{"FEVER ", {"TEMPERATURE"}};
  EXPECT_TRUE(term.FoundIn("MILD FEVER "));
  EXPECT_TRUE(term.FoundIn("HIGH TEMPERATURE"));
  EXPECT_FALSE(term.FoundIn("FEVERISH"));
}

TEST(WarningPhrases, StemsStartAWordAndSelfHarmIsTheStrongest) {
  const WarningPhrases list = WarningPhrases::Parse(
      "# comment\nbreath\nCHEST  PAIN\nHEAD\nSELF-HARM:  suicid\nSELF-HARM:\n");
  // Four phrases count: breath, CHEST PAIN, HEAD and suicid. The comment and the SELF-HARM line
  // with no phrase after it add nothing.
  EXPECT_EQ(list.size(), 4u);
  struct Case {
    // A case may hold several entries, and the strongest warning among them wins: SUICIDAL with
    // BREATH is SelfHarm, although BREATH alone is Urgent. Letter case and runs of spaces make no
    // difference in the list or in the entry.
    std::vector<std::string> entries;
    Warning warning;
  } cases[] = {
      {{"SHORT OF BREATH"}, Warning::Urgent},
      {{"breathless"}, Warning::Urgent},
      {{"sore", "  chest   pains"}, Warning::Urgent},
      {{"AHEAD"}, Warning::None},  // HEAD starts no word of it
      {{"SUICIDAL", "BREATH"}, Warning::SelfHarm},
      {{"COUGH", "FEVER"}, Warning::None},
      {{""}, Warning::None},
  };
  // The first entry labels a failure, so a case needs at least one; the empty input is therefore a
  // list holding one empty string.
  for (const Case& c : cases) EXPECT_EQ(list.Find(c.entries), c.warning) << c.entries[0];
  // Without its file the door still knows the worst.
  EXPECT_EQ(WarningPhrases::Fallback().Find({"CHEST PAIN"}), Warning::Urgent);
  EXPECT_EQ(WarningPhrases::Fallback().Find({"SUICIDE"}), Warning::SelfHarm);
}

const std::string kData = std::string(CURALEX_SOURCE_DIR) + "/data/";

// What callers type finds the words the records use.
TEST(ShippedWordLists, TheSynonymTableTakesCallersWordsToTheRecords) {
  const SynonymTable table = SynonymTable::Parse(fakes::ReadFile(kData + "synonyms.txt"));
  struct Case {
    // The record text must not contain the entry as typed, or the case would prove nothing about
    // the table.
    std::string entry, record_text;
  } cases[] = {
      {"HEADACHES", "MILD HEADACHE"},
      {"DIARRHOEA", "DIARRHEA"},
      {"DIARRHEA", "WATERY DIARRHOEA"},
      {"DIARREA", "DIARRHEA"},
      {"VOMITTING", "NAUSEA AND VOMITING"},
      {"THROWING UP", "VOMITING"},
      {"TUMMY PAIN", "ABDOMINAL PAIN"},
      {"BELLY PAIN", "STOMACH PAIN"},
      {"TEMPERATURE", "HIGH FEVER"},
      {"SHORT OF BREATH", "SHORTNESS OF BREATH"},
      {"BREATHLESS", "DIFFICULTY BREATHING"},
      {"OESOPHAGUS", "BURNING IN THE ESOPHAGUS"},
      {"ANAEMIA", "ANEMIA"},
      {"URINATION", "PASSING A LOT OF URINE"},
      {"ITCHY", "ITCHING"},
      {"RUNNING NOSE", "RUNNY NOSE"},
      {"EAR PAIN", "EARACHE"},
  };
  for (const Case& c : cases) {
    const SearchTerm term{c.entry, table.Alternatives(c.entry)};
    // Guards the case itself: with the entry absent from the text, the match expected next can
    // come only from an alternative, as when DIARREA reaches DIARRHEA.
    EXPECT_FALSE(c.record_text.find(c.entry) != std::string::npos) << c.entry;
    EXPECT_TRUE(term.FoundIn(c.record_text)) << c.entry << " in " << c.record_text;
  }
  // One-way where the reverse would mislead: FEVER is not searched as TEMPERATURE.
  EXPECT_FALSE(SearchTerm({"FEVER", table.Alternatives("FEVER")}).FoundIn("LOW TEMPERATURE"));
}

TEST(ShippedWordLists, TheWarningListHoldsTheEmergenciesAndSelfHarm) {
  const WarningPhrases list = WarningPhrases::Parse(fakes::ReadFile(kData + "warnings.txt"));
  for (const char* entry :
       {"CHEST PAIN", "STIFF NECK", "SHORT OF BREATH", "UNCONSCIOUS", "SEIZURE", "SLURRED SPEECH",
        "RASH THAT DOES NOT FADE", "CONFUSED", "SWOLLEN THROAT", "VOMITING BLOOD",
        "WORST HEADACHE EVER", "HEART ATTACK", "STROKE"})
    EXPECT_EQ(list.Find({entry}), Warning::Urgent) << entry;
  for (const char* entry : {"SUICIDAL", "I WANT TO KILL MYSELF", "SELF HARM"})
    EXPECT_EQ(list.Find({entry}), Warning::SelfHarm) << entry;
  // These keep the shipped phrases narrow. A bare HEADACHE or RASH in the list would still satisfy
  // the urgent cases above, but would also raise a warning for these everyday complaints.
  for (const char* entry : {"SNEEZING", "RUNNY NOSE", "HEADACHE", "FOOD POISONING", "ITCHY RASH"})
    EXPECT_EQ(list.Find({entry}), Warning::None) << entry;
}

}  // namespace
