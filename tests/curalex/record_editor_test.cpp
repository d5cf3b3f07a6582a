// The sysop's record editor: add, edit, list and delete, from the local keyboard.
#include <gtest/gtest.h>

#include "curalex/application.h"
#include "support/door_harness.h"
#include "support/records.h"

namespace {

using curalex::IllnessRecord;
using fakes::MakeRecord;

std::vector<IllnessRecord> Numbered(int count) {
  std::vector<IllnessRecord> r;
  for (int i = 1; i <= count; ++i) r.push_back(MakeRecord("R" + std::to_string(i)));
  return r;
}

std::string Name(const IllnessRecord& r) {
  std::string n(r.IllnessName());
  // Names come back padded with blanks. For an all-blank name find_last_not_of gives npos, and
  // npos + 1 wraps to 0, so the result is an empty string.
  return n.substr(0, n.find_last_not_of(' ') + 1);
}

// The sysop at the console: every key comes from the local keyboard.
struct Editor : ::testing::Test {
  // The harness is declared before the application because members are built in order and app
  // takes h.door; swapped, app would be given a door that does not exist yet.
  fakes::DoorHarness h;
  curalex::Application app{h.door};
  void SetUp() override { h.LocalCaller(); }
  std::filesystem::path Dat() { return h.Path("curalex.dat"); }
  void Keys(const std::string& keys) { h.keyboard.Type(keys); }
  // A whole record typed at the field prompts: name, definition lines, one body part line,
  // the risk group, symptoms, the cause and prevention lines.
  static std::string Fields(const std::string& name, const std::string& definition = "") {
    // An empty line closes a field of several lines, so the definition, body parts, symptoms and
    // prevention each end in an extra Enter, while the name, risk group and cause take one line.
    // Without a definition just the closing Enter is sent.
    return name + "\r" + (definition.empty() ? "" : definition + "\r") + "\r" + "legs\r\r" +
           "adults\r" + "itch\r\r" + "germs\r" + "wash\r\r";
  }
  std::vector<IllnessRecord> Stored() { return fakes::ReadRecords(Dat()); }
};

TEST_F(Editor, AddToAnEmptyFileAndToTwelveRecords) {
  Keys("1\r" + Fields("Flu 2 (a/b)", "a Fever; mild") + "n\r" + "5\r");
  app.RecordEditor();
  auto records = Stored();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(Name(records[0]), "FLU 2 (A/B)");
  EXPECT_EQ(records[0].Definition(1).substr(0, 13), "A FEVER; MILD");
  EXPECT_EQ(records[0].Definition(2), std::string(80, ' '));
  EXPECT_EQ(records[0].BodyParts(1).substr(0, 5), "LEGS ");
  EXPECT_EQ(records[0].RiskGroup().substr(0, 6), "ADULTS");
  EXPECT_EQ(records[0].Cause().substr(0, 5), "GERMS");
  EXPECT_EQ(records[0].Prevention(1).substr(0, 4), "WASH");

  fakes::WriteRecords(Dat(), Numbered(12));
  Keys("1\r" + Fields("thirteen") + "\r" + "5\r");  // Enter alone answers "Enter Another?" like N
  app.RecordEditor();
  ASSERT_EQ(Stored().size(), 13u);
  EXPECT_EQ(Name(Stored()[12]), "THIRTEEN");
}

TEST_F(Editor, FieldEndsAtAnEmptyLineOrItsLastLine) {
  std::string twelve;
  for (int i = 1; i <= 12; ++i) twelve += "line " + std::to_string(i) + "\r";
  // The first record answers the name with Enter, fills twelve definition lines and both body part
  // lines, then leaves risk group, symptoms, cause and prevention empty with four Enters. An extra
  // Enter after a full field would shift the later answers by one prompt. The second record has a
  // name and six empty fields.
  Keys("1\r" + std::string("\r") + twelve + "part one\rpart two\r" + "\r" + "\r" + "\r" + "\r" +
       "y\r" + "second\r" + "\r" + "\r" + "\r" + "\r" + "\r" + "\r" + "x\r" + "5\r");
  app.RecordEditor();
  auto records = Stored();
  ASSERT_EQ(records.size(), 2u);  // "y" added another; any other reply went back to the menu
  EXPECT_EQ(records[0].IllnessName(), std::string(50, ' '));  // an empty name is still a record
  EXPECT_EQ(records[0].Definition(12).substr(0, 7), "LINE 12");
  EXPECT_EQ(records[0].BodyParts(2).substr(0, 8), "PART TWO");  // no empty line was needed
  EXPECT_EQ(records[1].Definition(1), std::string(80, ' '));
  EXPECT_EQ(records[1].BodyParts(1), std::string(80, ' '));
}

TEST_F(Editor, EditRewritesOnlyThatRecordAndRefusesOtherNumbers) {
  fakes::WriteRecords(Dat(), Numbered(5));
  const std::string before = fakes::ReadFile(Dat());
  // 0, 6, 99999 and abc are refused and the number is asked for again, until 3 is taken. The two x
  // keys then page through the record before the new fields are typed. An edit asks no "Enter
  // Another?", so "5" follows at once.
  Keys("2\r" + std::string("0\r6\r99999\rabc\r3\r") + "xx" + Fields("third") + "5\r");
  app.RecordEditor();
  auto records = Stored();
  ASSERT_EQ(records.size(), 5u);
  EXPECT_EQ(Name(records[2]), "THIRD");
  const std::string after = fakes::ReadFile(Dat());
  // Records are 2770 bytes long, so record 3 fills bytes 5540 to 8309. Comparing what lies before
  // and after it shows that the edit did not touch its neighbours.
  EXPECT_EQ(after.substr(0, 2 * 2770), before.substr(0, 2 * 2770));
  EXPECT_EQ(after.substr(3 * 2770), before.substr(3 * 2770));
}

TEST_F(Editor, RefusedNumbersLeaveTheFileAlone) {
  fakes::WriteRecords(Dat(), Numbered(5));
  const std::string before = fakes::ReadFile(Dat());
  std::vector<std::string> messages;
  h.keyboard.Type("2\r0\r");
  // The callback runs when the editor has used up the keys queued before it and wants another, so
  // the refusal is already on screen, on the row above the new prompt.
  h.keyboard.Then([&] { messages.push_back(h.Row(h.screen.CursorRow() - 1)); });
  h.keyboard.Type("6\r");
  h.keyboard.Then([&] { messages.push_back(h.Row(h.screen.CursorRow() - 1)); });
  h.keyboard.Type("99999\r");
  h.keyboard.Then([&] { messages.push_back(h.Row(h.screen.CursorRow() - 1)); });
  h.keyboard.Type("1\rxx" + Fields("one") + "5\r");
  app.RecordEditor();
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[0].substr(0, 28), "No such record: choose 1 to ");
  EXPECT_EQ(messages[1].substr(0, 28), "No such record: choose 1 to ");
  EXPECT_EQ(messages[2].substr(0, 15), "Redo from start");
  EXPECT_EQ(fakes::ReadFile(Dat()).substr(2770), before.substr(2770));
}

TEST_F(Editor, LocalEntriesStopAtTheirWidth) {
  fakes::WriteRecords(Dat(), Numbered(5));
  std::string shown;
  h.screen.SetConsoleTap([&](std::string_view bytes) { shown += bytes; });
  // A choice is one character: the keys after it beep and are not taken, so this is "1".
  Keys("1" + std::string(100000, '5') + "\r" + Fields("flu") + "n" + std::string(10, 'y') + "\r");
  // A record number takes eight characters: "00000003", not the 9 after it.
  Keys("2\r000000039\rxx" + Fields("third") + "5\r");
  app.RecordEditor();
  EXPECT_NE(shown.find("? 1\r\n"), std::string::npos);
  EXPECT_NE(shown.find("Enter Another? n\r\n"), std::string::npos);
  EXPECT_NE(shown.find("Number of Record to edit: 00000003\r\n"), std::string::npos);
  // The 100000 fives after the "1", the ten y keys after the "n" and the ninth character of the
  // record number ring the bell once apiece.
  EXPECT_EQ(h.screen.Bells(), 100000 + 10 + 1);
  auto records = Stored();
  ASSERT_EQ(records.size(), 6u);
  EXPECT_EQ(Name(records[2]), "THIRD");
  EXPECT_EQ(Name(records[5]), "FLU");
}

TEST_F(Editor, ListShowsEachRecordAndStopsOnQ) {
  fakes::WriteRecords(Dat(), Numbered(3));
  // A record takes two keys to page through and a line to go on, hence three times "xx" and Enter
  // for three records. An empty keyboard afterwards shows that the list used them up.
  Keys("3\r" + std::string("xx\rxx\rxx\r") + "5\r");
  app.RecordEditor();
  EXPECT_EQ(h.keyboard.Empty(), true);
  Keys("3\r" + std::string("xxq\r") + "5\r");
  app.RecordEditor();
  EXPECT_TRUE(h.keyboard.Empty());
  fakes::WriteRecords(Dat(), {});
  Keys("3\r5\r");  // an empty file goes back to the menu at once
  app.RecordEditor();
  EXPECT_TRUE(h.keyboard.Empty());
}

TEST_F(Editor, DeleteByNumberRoundedHalfToEven) {
  struct Case {
    std::string entry;
    std::vector<std::string> left;
  } cases[] = {{"2.5", {"R1", "R3", "R4", "R5"}},
               {"3.5", {"R1", "R2", "R3", "R5"}},
               {"", {"R1", "R2", "R3", "R4", "R5"}}};
  // 2.5 lies halfway between 2 and 3 and goes to the even 2; 3.5 goes to the even 4. An empty
  // entry counts as 0, which matches no record, so the delete runs and reports "Done" with the
  // file unchanged.
  for (const Case& c : cases) {
    fakes::WriteRecords(Dat(), Numbered(5));
    std::string shown;
    h.screen.SetConsoleTap([&](std::string_view bytes) { shown += bytes; });
    Keys("4\r" + c.entry + "\r5\r");
    app.RecordEditor();
    std::vector<std::string> names;
    for (const auto& r : Stored()) names.push_back(Name(r));
    EXPECT_EQ(names, c.left) << c.entry;
    const std::string number =
        c.entry.empty() ? " 0 " : " " + std::string(c.entry == "2.5" ? "2" : "4") + " ";
    EXPECT_NE(shown.find("Deleting record number " + number + "\r\nDone"), std::string::npos)
        << c.entry;
    // The tap holds a reference to shown, which ends with this pass of the loop, so it has to be
    // taken off before anything more is displayed.
    h.screen.SetConsoleTap(nullptr);
  }
}

TEST_F(Editor, DeleteTheOnlyRecordLeavesAnEmptyFile) {
  fakes::WriteRecords(Dat(), Numbered(1));
  std::string count_line;
  Keys("4\r1\r");
  h.keyboard.Then([&] { count_line = h.Row(1); });
  Keys("5\r");
  app.RecordEditor();
  EXPECT_EQ(fakes::ReadFile(Dat()), "");
  EXPECT_EQ(count_line.substr(0, 39), "There are  0 Medical records in DataBas");
}

TEST_F(Editor, TwoNodesAddingAtOnceKeepBothRecords) {
  fakes::DoorHarness other;
  // Both harnesses get the same directory, so the two applications work on one curalex.dat. It is
  // set before other_door is made from the platform.
  other.platform.work_dir = h.dir.path();
  lintel::Door other_door(other.platform, {});
  fakes::ConnectCall(other_door, {.local = true, .minutes = 999});
  curalex::Application other_app(other_door);
  // This node begins an add; while its sysop types the fields, the other node adds one.
  Keys("1\rfirst node\r");
  // The other node's whole session runs inside this callback, so its record is stored while this
  // node is still between its name and its definition. Hence SECOND NODE comes first: a place in
  // the file is given on saving, not when the add begins.
  h.keyboard.Then([&] {
    other.keyboard.Type("1\r" + Fields("second node") + "n\r5\r");
    other_app.RecordEditor();
  });
  Keys("\r\r\r\r\r\r" + std::string("n\r5\r"));
  app.RecordEditor();
  std::vector<std::string> names;
  for (const auto& r : Stored()) names.push_back(Name(r));
  EXPECT_EQ(names, (std::vector<std::string>{"SECOND NODE", "FIRST NODE"}));
}

TEST_F(Editor, AReadOnlyRecordFileSendsTheSysopBackToTheMainMenu) {
  fakes::WriteRecords(Dat(), Numbered(2));
  const std::string before = fakes::ReadFile(Dat());
  h.files.read_only.insert("curalex.dat");
  Keys("\r");
  app.RecordEditor();
  bool shown = false;
  for (int row = 1; row <= 23; ++row)
    shown = shown || h.Row(row).find("The record file is read-only.") != std::string::npos;
  EXPECT_TRUE(shown);
  EXPECT_TRUE(h.keyboard.Empty());
  EXPECT_EQ(fakes::ReadFile(Dat()), before);
}

// Two nodes: the sysop of one edits record 5 while the other node deletes record 2.
TEST_F(Editor, AnEditSavedAfterAnotherNodesDeleteChangesOnlyItsRecord) {
  const std::vector<IllnessRecord> seven = Numbered(7);
  fakes::WriteRecords(Dat(), seven);
  Keys("2\r5\rxx");
  h.keyboard.Then([&] {
    curalex::RecordFile other(h.files, Dat(), h.Path("cur.$$$"));
    other.Open();
    ASSERT_TRUE(other.CopyWithout(2));
    other.ReplaceWithCopy();
  });
  Keys(Fields("edited") + "5\r");
  app.RecordEditor();
  const std::vector<IllnessRecord> after = Stored();
  ASSERT_EQ(after.size(), 6u);
  // With R2 gone, R5 moves from record 5 to record 4, index 3. A save by the old number would
  // overwrite R6. after[3] just fills its place in the list, since the loop skips that index.
  const std::vector<IllnessRecord> expected = {seven[0], seven[2], seven[3],
                                               after[3], seven[5], seven[6]};
  for (size_t i = 0; i < after.size(); ++i) {
    if (i != 3) {
      EXPECT_EQ(after[i].bytes, expected[i].bytes) << i;
    }
  }
  EXPECT_EQ(Name(after[3]), "EDITED");

  // The edited record changed on the other node: the edit is added, and the sysop told.
  fakes::WriteRecords(Dat(), seven);
  Keys("2\r5\rxx");
  h.keyboard.Then([&] {
    curalex::RecordFile other(h.files, Dat(), h.Path("cur.$$$"));
    other.WriteRecord(5, MakeRecord("CHANGED ELSEWHERE"));
  });
  std::string shown;
  h.screen.SetConsoleTap([&](std::string_view bytes) { shown += bytes; });
  // The extra Enter answers the notice that the record was saved under a new number; the first
  // half of the test, without that notice, goes straight to "5".
  Keys(Fields("edited") + "\r5\r");
  app.RecordEditor();
  EXPECT_NE(shown.find("Record changed by another node: saved as record 8."), std::string::npos);
  ASSERT_EQ(Stored().size(), 8u);
  EXPECT_EQ(Name(Stored()[4]), "CHANGED ELSEWHERE");
  EXPECT_EQ(Name(Stored()[7]), "EDITED");
}

}  // namespace
