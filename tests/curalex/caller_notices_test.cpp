// The notices that keep a caller from reading an empty screen as good news, and the synonym
// table on top of the plain scans.
#include "curalex/caller_notices.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "curalex/application.h"
#include "curalex/database_source.h"
#include "lintel/door/command_line.h"
#include "lintel/text.h"
#include "support/door_harness.h"
#include "support/door_sys_fixture.h"
#include "support/records.h"

namespace {

using curalex::CallerNotices;
using curalex::Warning;
using fakes::MakeRecord;
using Lines = std::vector<std::string>;

// Covers the path from the command line to the finished sentences. Switch names match in either
// case, a value may hold spaces, and the leading file name is not counted as unknown.
TEST(CallerNotices, TheSwitchesAndTheTextsTheyFill) {
  const lintel::CommandLine cl =
      lintel::CommandLine::Parse({"door.cfg", "/emergency=112", "/CRISIS=Samaritans 116 123"});
  EXPECT_EQ(cl.emergency_number, "112");
  EXPECT_EQ(cl.crisis_line, "Samaritans 116 123");
  EXPECT_TRUE(cl.unknown.empty());

  const CallerNotices set(cl.emergency_number, cl.crisis_line);
  EXPECT_EQ(set.EmergencyLine(), "In an emergency call 112.");
  EXPECT_EQ(set.NoMatchLines(), (Lines{"No illness in the database lists both of your symptoms.",
                                       "This is not a diagnosis: if you are worried, ask a doctor.",
                                       "In an emergency call 112."}));
  // No warning gives no lines at all, not even the emergency number.
  EXPECT_EQ(set.WarningLines(Warning::None), Lines{});
  EXPECT_EQ(
      set.WarningLines(Warning::Urgent),
      (Lines{"Some symptoms need help at once.", "If this may be an emergency, call 112 now."}));
  // Self-harm gives the same lines as an urgent warning with the crisis line added last.
  EXPECT_EQ(set.WarningLines(Warning::SelfHarm),
            (Lines{"Some symptoms need help at once.", "If this may be an emergency, call 112 now.",
                   "You can talk to someone now: Samaritans 116 123."}));

  // An unset emergency number is replaced by words that still make a full sentence, while an unset
  // crisis line drops its whole sentence, leaving two lines instead of three.
  const CallerNotices unset("", "");
  EXPECT_EQ(unset.EmergencyLine(), "In an emergency call your local emergency number.");
  EXPECT_EQ(unset.WarningLines(Warning::SelfHarm),
            (Lines{"Some symptoms need help at once.",
                   "If this may be an emergency, call your local emergency number now."}));
}

// What reaches the caller is plain text that fits a line: no control bytes, no colour codes.
TEST(CallerNotices, TheSysopsValuesAreShownAsPlainTextThatFits) {
  // The outer spaces, the ESC byte and the caret are removed, but the printable rest of the
  // sequence stays, which leaves 9[2J11. The crisis text is longer than its width, so it must also
  // be cut.
  const CallerNotices odd("  9\x1b[2J1^1 ", std::string(60, 'C') + "@");
  EXPECT_EQ(odd.EmergencyNumber(), "9[2J11");
  EXPECT_EQ(odd.WarningLines(Warning::SelfHarm)[2],
            "You can talk to someone now: " + std::string(CallerNotices::kCrisisWidth, 'C') + ".");
  // The words before the crisis line take 29 columns and the full stop one, so kCrisisWidth can be
  // at most 50.
  EXPECT_LE(odd.WarningLines(Warning::SelfHarm)[2].size(), 80u);
  EXPECT_EQ(CallerNotices(std::string(40, '9'), "").EmergencyNumber().size(),
            CallerNotices::kNumberWidth);
  // A value with nothing left after filtering counts as unset, so the caller never sees a sentence
  // with a gap in it.
  EXPECT_EQ(CallerNotices("^@", "").EmergencyNumber(), "your local emergency number");
}

// A plain caller at diagnose and keyword search, with the sysop's numbers set.
struct Notices : ::testing::Test {
  // The harness must be declared before the application, which is built from its door; members are
  // constructed in the order they are declared.
  fakes::DoorHarness h{"DOOR.CFG /EMERGENCY=999 /CRISIS=116123"};
  curalex::Application app{h.door};
  void SetUp() override {
    h.ConnectCaller(false, false);
    h.door.input().ArrowKeyMode = true;
    // HYPOTHERMIA lists a temperature that is not a fever, to catch a synonym applied in the wrong
    // direction. The others differ in wording from what the tests type, such as VIRAL for virus.
    fakes::WriteRecords(
        h.Path("curalex.dat"),
        {MakeRecord("HEART ATTACK", {"CHEST PAIN", "SWEATING"}, {"A BLOCKED ARTERY"}),
         MakeRecord("COLD", {"SNEEZING", "MILD FEVER"}, {"A VIRAL INFECTION"}),
         MakeRecord("FLU", {"HIGH FEVER", "ACHES"}, {"A VIRAL ILLNESS"}),
         MakeRecord("HYPOTHERMIA", {"LOW TEMPERATURE", "SHIVERING"}),
         MakeRecord("GASTRO", {"DIARRHOEA", "VOMITING"}, {"A TUMMY BUG"})});
  }
  std::vector<std::string> Shown(const std::string& sent) { return fakes::ShownIllnesses(sent); }
  // The keys that take the caller past one illness on the screen; a test queues one set for each
  // illness it expects.
  static std::string Seen() { return "xx\r\r"; }
};

TEST_F(Notices, TheDiagnoseIntroductionSaysWhatItIsAndWhoCanSee) {
  // A lone Enter is an empty first symptom: the introduction and first prompt are sent, and
  // Diagnose returns.
  h.Caller("\r");
  app.Diagnose();
  const std::string sent = h.TakeSent();
  // Searched for as one piece, so the order of the lines and the blank line before the prompt are
  // checked too.
  EXPECT_NE(sent.find("While case is not important please be aware that Spelling is!\r\n"
                      "These are illnesses whose symptoms include your words: this is not a "
                      "diagnosis.\r\n"
                      "The sysop of this BBS can see what you type.\r\n"
                      "\r\nEnter Symptom #1 : "),
            std::string::npos)
      << sent;
}

TEST_F(Notices, AWarningPhraseBringsTheEmergencyNumberBeforeAnyMatch) {
  h.Caller("chest pain\rsweating\r\r" + Seen() + "\r");
  app.Diagnose();
  const std::string sent = h.TakeSent();
  const size_t notice = sent.find(
      "\r\nSome symptoms need help at once.\r\nIf this may be an emergency, call 999 now.\r\n\r\n");
  ASSERT_NE(notice, std::string::npos) << sent;
  // A missing illness would make find return npos, which also passes this comparison; the check of
  // the shown names below rules that out.
  EXPECT_LT(notice, sent.find("Illness: HEART ATTACK"));
  // Chest pain is urgent but not self-harm, so the crisis line stays away even though the sysop
  // has set one.
  EXPECT_EQ(sent.find("You can talk to someone"), std::string::npos);
  EXPECT_EQ(Shown(sent), Lines{"HEART ATTACK"});

  // A warning sign and no second symptom: the notice, then back to the menu.
  h.Caller("stiff neck\r\r\r");
  app.Diagnose();
  const std::string alone = h.TakeSent();
  EXPECT_NE(alone.find("If this may be an emergency, call 999 now.\r\n"), std::string::npos);
  // With the second symptom left empty no search is made, so there must be no claim that nothing
  // was found.
  EXPECT_EQ(alone.find("No illness"), std::string::npos);

  // Self-harm also gives the crisis line; the search then goes on (here: nothing found).
  h.Caller("suicidal thoughts\r\r\r");
  app.KeywordSearch();
  const std::string search = h.TakeSent();
  EXPECT_NE(search.find("Some symptoms need help at once.\r\n"
                        "If this may be an emergency, call 999 now.\r\n"
                        "You can talk to someone now: 116123.\r\n"),
            std::string::npos)
      << search;
}

TEST_F(Notices, ADiagnoseThatFindsNothingSaysSoWithTheNumber) {
  // SNEEZING is in the COLD record, but no record lists a rash. An illness must match both
  // symptoms, so one match is not enough.
  h.Caller("sneezing\rrash\r\r");
  app.Diagnose();
  EXPECT_NE(h.TakeSent().find("No illness in the database lists both of your symptoms.\r\n"
                              "This is not a diagnosis: if you are worried, ask a doctor.\r\n"
                              "In an emergency call 999.\r\n"),
            std::string::npos);
}

TEST_F(Notices, TheSynonymTableAddsRecordsAndKeepsThePlainOnesInOrder) {
  // A colon works one way: typing temperature also finds FEVER, but typing fever does not find
  // TEMPERATURE. The comma lists spellings that stand for each other, so diarrhea reaches the
  // record that says DIARRHOEA.
  h.Write("synonyms.txt",
          "FEVER: TEMPERATURE\nDIARRHEA, DIARRHOEA\nSTOMACH: TUMMY\nVIRAL, VIRUS\n");
  struct Case {
    std::string keys;
    bool diagnose;
    Lines shown;
  } cases[] = {
      // FEVER stands for no TEMPERATURE: HYPOTHERMIA stays out.
      {"fever\rfever\r", true, {"COLD", "FLU"}},
      {"temperature\raches\r", true, {"FLU"}},
      {"diarrhea\rvomiting\r", true, {"GASTRO"}},
      {"virus\r", false, {"COLD", "FLU"}},
      {"tummy\r", false, {"GASTRO"}},
  };
  for (const Case& c : cases) {
    std::string keys = c.keys;
    // One set of keys for each expected illness; the Enter added after them is for what follows
    // the last one.
    for (size_t i = 0; i < c.shown.size(); ++i) keys += Seen();
    h.Caller(keys + "\r");
    c.diagnose ? app.Diagnose() : app.KeywordSearch();
    // TakeSent must hand over only what was sent since the previous call, or illnesses from
    // earlier rows would be counted here.
    EXPECT_EQ(Shown(h.TakeSent()), c.shown) << c.keys;
  }
  // Without the table the plain rule alone.
  std::filesystem::remove(h.Path("synonyms.txt"));
  // The same application has already searched with the table, so this also requires that the table
  // is not remembered once its file is gone. FLU lists HIGH FEVER, which temperature no longer
  // reaches.
  h.Caller("temperature\raches\r\r");
  app.Diagnose();
  EXPECT_EQ(Shown(h.TakeSent()), Lines{});
}

// The shipped database and table: a plural and a British spelling find records, and every
// record the plain rule finds is still found, in the same order.
TEST_F(Notices, TheShippedTableFindsWhatCallersTypeOnTopOfThePlainRule) {
  const std::string data = std::string(CURALEX_SOURCE_DIR) + "/data/";
  // The shipped text is parsed and written as the record file the door reads, so the test follows
  // changes to the shipped illnesses.
  fakes::WriteRecords(h.Path("curalex.dat"),
                      curalex::ParseSource(fakes::ReadFile(data + "illnesses.txt")).records);
  auto diagnose = [&](const std::string& one, const std::string& two) {
    h.Caller(one + "\r" + two + "\r");
    // The number of matches is not known beforehand, so keys for 60 illnesses are queued.
    for (int i = 0; i < 60; ++i) h.Caller(Seen());
    app.Diagnose();
    const Lines shown = Shown(h.TakeSent());
    // Unused keys must go, or the next search would read them as its symptoms.
    h.transports.line().incoming.clear();
    return shown;
  };
  const std::pair<std::string, std::string> pairs[] = {
      {"headache", "fever"}, {"diarrhea", "vomiting"}, {"stomach pain", "vomiting"},
      {"fever", "rash"},     {"cough", "fever"},       {"itch", "rash"}};
  std::vector<Lines> plain;
  // The plain results must be collected before the synonym file is written below, as the same
  // searches are then repeated with it.
  for (const auto& [one, two] : pairs) plain.push_back(diagnose(one, two));
  h.Write("synonyms.txt", fakes::ReadFile(data + "synonyms.txt"));
  for (size_t i = 0; i < std::size(pairs); ++i) {
    const Lines more = diagnose(pairs[i].first, pairs[i].second);
    // The search for each name starts where the previous one was found and never goes back. Plain
    // results A, B therefore pass against A, X, B, where the table added X, but fail against B, A.
    auto at = more.begin();
    for (const std::string& name : plain[i]) {
      at = std::find(at, more.end(), name);
      ASSERT_NE(at, more.end()) << name << " lost for " << pairs[i].first;
    }
  }
  // Without this, two empty lists would count as equal in the next check.
  EXPECT_FALSE(plain[0].empty());
  EXPECT_EQ(diagnose("headaches", "fever"), plain[0]);
  EXPECT_FALSE(plain[1].empty());
  EXPECT_EQ(diagnose("diarrhoea", "vomiting"), plain[1]);
}

// The sysop may watch the screen, but what a caller looks up is written to no file: not the
// error log, not the drop file, not beside the database.
TEST(Privacy, NothingACallerLooksUpIsWrittenToAnyFile) {
  // Runs the whole door from start to exit, because any stage of it might write a file.
  fakes::DoorHarness h{"door.cfg /FD"};
  curalex::Application app{h.door};
  h.Write("door.cfg", fakes::CrLf({"DOOR.SYS", "Test BBS", "Jane", "Sysop"}));
  h.Write("DOOR.SYS", fakes::CrLf(fakes::DoorSysLines(fakes::UsualCaller())));
  // The only record holds none of the words looked for below, so a hit cannot come from the
  // database file itself.
  fakes::WriteRecords(h.Path("curalex.dat"), {MakeRecord("COLD", {"COUGH", "FEVER"})});
  h.presenter.shows = false;
  // Two of the entries are invented words that nothing else would write; chest pain is a warning
  // phrase, so the path that shows the notice is covered too.
  h.Caller(
      "\r\r"
      "a"
      "zebrapox\rchest pain\r\r\r"
      "d"
      "quokkaitis\r\r"
      "e",
      20'000);
  EXPECT_EQ(fakes::ExitCode([&] { app.Run(); }), 0);
  // If the script of keys went astray and the words were never typed, the search of the files
  // would pass without proving anything.
  ASSERT_NE(h.TakeSent().find("quokkaitis"), std::string::npos);  // the caller typed them
  for (const auto& entry : std::filesystem::recursive_directory_iterator(h.dir.path())) {
    if (!entry.is_regular_file()) continue;
    // Raised to capitals so that a word is found however its letters were stored.
    const std::string text = lintel::Upper(fakes::ReadFile(entry.path()));
    EXPECT_EQ(text.find("ZEBRAPOX"), std::string::npos) << entry.path();
    EXPECT_EQ(text.find("QUOKKAITIS"), std::string::npos) << entry.path();
    EXPECT_EQ(text.find("CHEST PAIN"), std::string::npos) << entry.path();
  }
}

TEST(CallerNoticesAtStartUp, TheDisclaimerIsFollowedByTheEmergencyLine) {
  fakes::DoorHarness h{"door.cfg /FD /EMERGENCY=911"};
  curalex::Application app{h.door};
  h.Write("door.cfg", fakes::CrLf({"DOOR.SYS", "Test BBS", "Jane", "Sysop"}));
  h.Write("DOOR.SYS", fakes::CrLf(fakes::DoorSysLines(fakes::UsualCaller())));
  h.presenter.shows = false;
  h.Caller(
      "\r\r"
      "e",
      20'000);
  EXPECT_EQ(fakes::ExitCode([&] { app.Run(); }), 0);
  // Colour codes are removed first, since one between the two lines would break the match even
  // though the caller sees them together.
  const std::string text = fakes::WithoutAnsi(h.TakeSent());
  EXPECT_NE(text.find(" agency.\r\nIn an emergency call 911.\r\n"), std::string::npos) << text;
}

}  // namespace
