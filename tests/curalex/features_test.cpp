// The caller's features: diagnose by symptoms, browse both ways, keyword search.
#include <gtest/gtest.h>

#include "curalex/application.h"
#include "support/door_harness.h"
#include "support/records.h"

namespace {

using curalex::IllnessRecord;
using fakes::MakeRecord;

// A plain caller at the features, after the main menu has been shown (arrow words on).
struct Feature : ::testing::Test {
  fakes::DoorHarness h;
  curalex::Application app{h.door};
  void SetUp() override {
    h.ConnectCaller(false, false);
    h.door.input().ArrowKeyMode = true;
  }
  void Records(const std::vector<IllnessRecord>& records) {
    fakes::WriteRecords(h.Path("curalex.dat"), records);
  }
  // The names of the records shown, in order.
  std::vector<std::string> Shown(const std::string& sent) { return fakes::ShownIllnesses(sent); }
  // Keys for one shown record: the two page waits, the Enter prompt and the MORE answer.
  static std::string Seen(const std::string& more) { return "xx\r" + more + "\r"; }
};

TEST_F(Feature, DiagnoseNeedsBothSymptomsInAnyCase) {
  Records({MakeRecord("A", {"HIGH FEVER", "SORE EYES"}), MakeRecord("B", {"FEVER", "RASH"}),
           MakeRecord("C", {"SORE"}), MakeRecord("D", {"sore", "Fever"})});
  for (const char* entry : {"fever\rsore\r", "FEVER\rSORE\r"}) {
    h.Caller(entry + Seen("y") + Seen("") + "\r");
    app.Diagnose();
    const std::string sent = h.TakeSent();
    EXPECT_EQ(Shown(sent), (std::vector<std::string>{"A", "D"})) << sent;
  }
}

TEST_F(Feature, DiagnoseMatchesPaddingAndAcrossLines) {
  Records({MakeRecord("PADDED", {"FEVER"}), MakeRecord("LONGER", {"FEVERISH"}),
           MakeRecord("ACROSS", {std::string(76, '.') + "HEAD", "ACHE"})});
  h.Caller("fever \rfever \r" + Seen("") + "\r");
  app.Diagnose();
  EXPECT_EQ(Shown(h.TakeSent()), (std::vector<std::string>{"PADDED"}));
  h.Caller("headache\rache\r" + Seen("") + "\r");
  app.Diagnose();
  EXPECT_EQ(Shown(h.TakeSent()), (std::vector<std::string>{"ACROSS"}));
}

// Without matches the caller is told so, and where to get help, before the Enter prompt.
TEST_F(Feature, DiagnoseEndsOnNAndSaysSoWithoutMatches) {
  Records({MakeRecord("ONE", {"ITCH", "RASH"}), MakeRecord("TWO", {"ITCH RASH"})});
  for (const char* no : {"N", "n"}) {
    h.Caller(std::string("itch\rrash\r") + Seen(no) + "\r");
    app.Diagnose();
    EXPECT_EQ(Shown(h.TakeSent()), (std::vector<std::string>{"ONE"}));
  }
  h.Caller("itch\rnothing\r\r");
  app.Diagnose();
  const std::string sent = h.TakeSent();
  EXPECT_EQ(sent.substr(sent.find("nothing") + 7),
            "\r\n\r\n"
            "No illness in the database lists both of your symptoms.\r\n"
            "This is not a diagnosis: if you are worried, ask a doctor.\r\n"
            "In an emergency call your local emergency number.\r\n"
            "\r\n" +
                std::string(27, ' ') + " Press (ENTER) to Continue ");
  h.Caller("\r");
  app.Diagnose();  // an empty entry returns at once
  EXPECT_EQ(h.TakeSent().find("Press (ENTER)"), std::string::npos);
}

// A capital H is the letter H: "Headache" is searched as typed, never as the word UP.
TEST_F(Feature, DiagnoseCapitalHIsTheLetterH) {
  Records(
      {MakeRecord("UPSET", {"UPSET STOMACH", "COUGH"}), MakeRecord("COLD", {"HEADACHE", "COUGH"})});
  h.Caller("Headache\rCOUGH\r" + Seen("") + "\r");
  app.Diagnose();
  EXPECT_EQ(Shown(h.TakeSent()), (std::vector<std::string>{"COLD"}));
}

std::vector<IllnessRecord> Numbered(int count) {
  std::vector<IllnessRecord> r;
  for (int i = 1; i <= count; ++i) r.push_back(MakeRecord("R" + std::to_string(i)));
  return r;
}

TEST_F(Feature, BrowseStartNumbers) {
  Records(Numbered(8));
  struct Case {
    std::string entry;
    int direction;
    std::vector<std::string> shown;
  } cases[] = {
      {"2.5", 1, {"R2", "R3"}}, {"3.5", 1, {"R4", "R5"}}, {" 7abc", -1, {"R7", "R6"}},
      {"8", 1, {"R8"}},         {"1", -1, {"R1"}},
  };
  for (const Case& c : cases) {
    h.Caller(c.entry + "\r" + "xxy\r" + "xxn\r" + "\r");
    app.Browse(c.direction);
    const std::string sent = h.TakeSent();
    EXPECT_EQ(Shown(sent), c.shown) << c.entry;
    EXPECT_NE(sent.find("End Of Medical Records"), std::string::npos);
    h.transports.line().incoming.clear();
  }
}

// The door gathers its output and writes it when it waits: a record's page goes out in a
// write or two, not in one write per line.
TEST_F(Feature, ARecordPageGoesOutInAtMostThreeWrites) {
  h.ConnectCaller(true, true);
  Records(Numbered(2));
  h.Caller("1\rxxn\r\r");
  app.Browse(1);
  const auto& line = h.transports.line();
  const size_t first = line.sent.find(" Curalex    Page One ");
  const size_t last = line.sent.find(" Press Any Key for Next Page ", first);
  ASSERT_NE(last, std::string::npos);
  size_t writes = 0, at = 0;
  for (size_t size : line.send_sizes) {
    if (at + size > first && at <= last) ++writes;
    at += size;
  }
  EXPECT_LE(writes, 3u);
  EXPECT_GE(writes, 1u);
}

// A record file may hold control bytes in its text: they reach the caller (and the sysop's
// screen) as blanks, never as a clear screen, a title or a bell.
TEST_F(Feature, ControlBytesInARecordAreNotSentAsControls) {
  h.ConnectCaller(true, true);
  Records({MakeRecord("BAD\x1b[2JNAME", {"COUGH"}, {std::string("ON\x1b]0;T\x07TW\0TH\x7f", 14)})});
  h.Caller("1\rxxn\r\r");
  app.Browse(1);
  const std::string sent = h.transports.line().sent;
  EXPECT_EQ(sent.find("\x1b[2JNAME"), std::string::npos);
  EXPECT_EQ(sent.find("\x1b]"), std::string::npos);
  EXPECT_EQ(sent.find('\a'), std::string::npos);
  EXPECT_EQ(sent.find('\0'), std::string::npos);
  EXPECT_EQ(sent.find('\x7f'), std::string::npos);
  EXPECT_NE(sent.find("BAD [2JNAME"), std::string::npos);
  EXPECT_NE(sent.find("ON ]0;T TW TH "), std::string::npos) << testing::PrintToString(sent);
  EXPECT_EQ(h.screen.Bells(), 0);
}

TEST_F(Feature, BrowseRefusesNumbersOutsideTheFile) {
  Records(Numbered(3));
  for (const char* entry : {"abc", "99999", "0", "-1", "1e9", "H"}) {
    h.Caller(std::string(entry) + "\r\r");
    app.Browse(1);
    const std::string sent = h.TakeSent();
    EXPECT_NE(sent.find(" NO SUCH RECORD "), std::string::npos) << entry;
    EXPECT_TRUE(Shown(sent).empty());
    h.transports.line().incoming.clear();
  }
}

TEST_F(Feature, BrowseRangeLineBytes) {
  h.s().AnsiEnabled = true;
  h.s().ColourEnabled = true;
  Records(Numbered(5));
  h.Caller("0\r\r");
  app.Browse(1);
  EXPECT_NE(
      h.TakeSent().find("\x1b[12;2f\x1b[0;36;40mRecords range from \x1b[0m\x1b[1;31;40m1\x1b[0m"
                        "\x1b[0;36;40m to \x1b[0m\x1b[1;31;40m 5\x1b[0m\x1b[0;36;40m\x1b[0m"),
      std::string::npos);
}

TEST_F(Feature, KeywordSearchOverNameAndDefinition) {
  Records({MakeRecord("COMMON COLD", {"SNEEZING"}, {"A VIRAL INFECTION"}),
           MakeRecord(std::string(47, '.') + "HEA", {}, {"DACHE"}),
           MakeRecord("Q FEVER", {}, {"QQ"})});
  struct Case {
    std::string entry;
    std::vector<std::string> shown;
  } cases[] = {{"viral", {"COMMON COLD"}},
               {"sneezing", {}},
               {"headache", {std::string(47, '.') + "HEA"}},
               {"qq", {"Q FEVER"}},
               {"Q ", {"Q FEVER"}},
               {"", {"COMMON COLD", std::string(47, '.') + "HEA", "Q FEVER"}}};
  for (const Case& c : cases) {
    std::string script = c.entry + "\r";
    for (size_t i = 0; i < c.shown.size(); ++i) script += Seen("");
    h.Caller(script + "\r");
    app.KeywordSearch();
    EXPECT_EQ(Shown(h.TakeSent()), c.shown) << c.entry;
  }
  for (const char* quit : {"q", "Q"}) {
    h.Caller(std::string(quit) + "\r");
    app.KeywordSearch();
    EXPECT_EQ(h.TakeSent().find("Press (ENTER)"), std::string::npos);
  }
}

TEST_F(Feature, RecordPagesFollowTheRowPlan) {
  IllnessRecord r = MakeRecord("MEASLES", {"RASH"}, {"A ^VIRAL^ ILLNESS"});
  r.Set(IllnessRecord::kCause, "VIRUS");
  app.record() = r;
  h.Caller("x", 0);
  h.Caller("x", 5000);
  h.door.platform().clock.WaitReadable({}, 0);
  h.s().AnsiEnabled = true;
  h.s().ColourEnabled = true;
  // Stop after page one is drawn, by looking at the screen while the second key is due.
  app.ShowRecord();
  const std::string sent = h.TakeSent();
  EXPECT_NE(sent.find("\x1b[1;29f"), std::string::npos);  // the title centred on row 1
  EXPECT_NE(sent.find("\x1b[2;1f\x1b[1;36;40mIllness: \x1b[0m\x1b[2;10f\x1b[1;31;40mMEASLES"),
            std::string::npos);
  EXPECT_NE(sent.find("\x1b[4;1f\x1b[1;37;40mA \x1b[0m\x1b[1;31;40mVIRAL\x1b[0m"),
            std::string::npos);
  EXPECT_NE(sent.find("\x1b[22;1f\x1b[1;37;40mVIRUS" + std::string(75, ' ')), std::string::npos);
  EXPECT_NE(sent.find("\x1b[23;25f\x1b[1;37;41m Press Any Key for Next Page "), std::string::npos);
  EXPECT_NE(sent.find("\x1b[2;1f\x1b[1;36;40mIllness :"), std::string::npos);
  EXPECT_NE(sent.find("\x1b[14;1f\x1b[1;36;40mPrevention / Misc. :"), std::string::npos);
  EXPECT_NE(sent.find("\x1b[23;26f\x1b[1;37;41m Press Any Key to Continue "), std::string::npos);
}

}  // namespace
