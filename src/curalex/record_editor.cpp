// The sysop's record editor: its menu, adding and editing records field by field.
#include <climits>

#include "curalex/application.h"
#include "lintel/text.h"

namespace curalex {

namespace {
// Runs the sysop's record editing at the local console. EditorMenu loops: each turn it reopens the
// record file, shows the count and passes the choice on to add, edit, list or delete, until
// another reply quits. AddRecord and EditRecord share the member record_: it is blanked, filled by
// EnterFields, which walks the table from Plan, and then handed to records_ for saving. No file
// lock is held while the sysop types, so another node may change the file meanwhile; the save
// methods allow for that.
struct FieldPlan {
  size_t offset;
  size_t lines;  // 1: a one-line field, stored whatever is typed
  // Passed to Set for a one-line field; SetLine, used for the others, is given no width.
  size_t width;
  std::vector<std::string> add_texts, edit_texts;
};

// Built once, on the first call. The order of the entries is the order of the prompts; the place
// in the record comes from offset, so reordering leaves the file layout alone.
const std::vector<FieldPlan>& Plan() {
  static const std::vector<FieldPlan> plan = {
      {0, 1, 50, {"Enter Illness Name: "}, {"Input Illness Name:"}},
      {IllnessRecord::kDefinition,
       12,
       80,
       {"You have 12 LINES to Enter an Illness Description.  [ENTER] on a blank line",
        "Advances to Next Field.  80 Characters per line - WORD WRAP IS NOT ACTIVE."},
       {"You have 12 LINES to Enter an Illness Description. [ENTER] on a blank line",
        "Advances to Next Field.  80 Characters per line - WORD WRAP IS NOT ACTIVE."}},
      {IllnessRecord::kBodyParts,
       2,
       80,
       {"Enter Body Parts Involved. Maximum 2 Lines, [ENTER] Alone advances to",
        "next field. 80 Characters Per line.  WORD WRAP IS NOT ACTIVE."},
       {}},
      {IllnessRecord::kRiskGroup.offset, 1, 80, {"Enter Sex/Age/High Risk on one line below:"}, {}},
      {IllnessRecord::kSymptoms,
       10,
       80,
       {"Enter up to 10 Symptoms, One symptom per line! Press [ENTER] alone to",
        "advance to next field."},
       {}},
      {IllnessRecord::kCause.offset, 1, 80, {"Enter Cause on One line below:"}, {}},
      {IllnessRecord::kPrevention,
       8,
       80,
       {"Enter Preventative Steps. Maximum 8 Lines, [ENTER] Alone advances to",
        "next field. 80 Characters Per line.  WORD WRAP IS NOT ACTIVE."},
       {}},
  };
  return plan;
}

// A number as BASIC's INPUT takes it: the whole entry must be a number (an empty entry is 0).
std::optional<int64_t> WholeNumber(const std::string& entry) {
  const std::string t = lintel::Trim(entry);
  if (t.empty()) return 0;
  size_t i = 0;
  if (t[i] == '+' || t[i] == '-') ++i;
  size_t digits = 0;
  while (i < t.size() && isdigit(static_cast<unsigned char>(t[i]))) ++i, ++digits;
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && isdigit(static_cast<unsigned char>(t[i]))) ++i, ++digits;
  }
  // Digits on either side of the point count together: "5." and ".5" pass, while "+" or "." alone
  // does not.
  if (digits == 0) return std::nullopt;
  if (i < t.size() && (t[i] == 'E' || t[i] == 'e' || t[i] == 'D' || t[i] == 'd')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    size_t exp = 0;
    while (i < t.size() && isdigit(static_cast<unsigned char>(t[i]))) ++i, ++exp;
    if (exp == 0) return std::nullopt;
  }
  // Anything left over spoils the whole entry: for "12a" i stops at 2 of 3, so the result is no
  // value, not 12.
  if (i != t.size()) return std::nullopt;
  return lintel::RoundHalfEven(lintel::LeadingValue(t));
}
}  // namespace

void Application::RecordEditor() {
  call_.ClearSysopScreen();
  EditorMenu();
}

void Application::EditorMenu() {
  for (;;) {
    call_.ClearScreen(0);
    records_.Close();
    records_.Open();
    if (!records_.CanWrite()) {
      // A read-only database still serves callers; the editor has nothing to do with it.
      Print("The record file is read-only.", 12);
      call_.LocalLineInput("Press Enter: ", kPauseWidth);
      records_.Close();
      return;
    }
    Print(
        "There are " + lintel::NumericText(records_.RecordCount()) + " Medical records in DataBase",
        12);
    call_.NewLines(1);
    for (const char* line : {"[1] Add New Illness", "[2] Edit a Record Number",
                             "[3] List Medical Records", "[4] Delete Medical Record", "[5] Quit"})
      Print(line, 3);
    call_.NewLines(1);
    const std::string choice = call_.LocalLineInput("? ", kChoiceWidth);
    if (choice == "1") {
      while (AddRecord()) {
      }
    } else if (choice == "2") {
      EditRecord();
    } else if (choice == "3") {
      ListRecords();
      call_.ClearSysopScreen();
    } else if (choice == "4") {
      DeleteRecord();
      call_.ClearSysopScreen();
    } else {
      records_.Close();
      return;
    }
  }
}

bool Application::AddRecord() {
  call_.ClearScreen(0);
  records_.Close();
  records_.Open();
  record_.Blank();
  EnterFields(true);
  call_.ClearScreen(0);
  // Appended at the end of the file as it is now, so a record another node added while
  // these fields were typed is kept too.
  records_.AppendRecord(record_);
  call_.SysopText("\r\n");
  const std::string answer = call_.LocalLineInput("Enter Another? ", kChoiceWidth);
  // Y goes on; N, Enter alone and any other reply go back to the editor menu.
  return answer == "Y" || answer == "y";
}

void Application::EditRecord() {
  records_.Close();
  call_.ClearScreen(0);
  int32_t n = 0;
  for (;;) {
    const std::string entry =
        call_.LocalLineInput("Number of Record to edit: ", kRecordNumberWidth);
    std::optional<int64_t> value = WholeNumber(entry);
    if (!value || *value < SHRT_MIN || *value > SHRT_MAX) {
      call_.SysopText("Redo from start\r\n");
      continue;
    }
    records_.Open();
    const int32_t count = records_.RecordCount();
    records_.Close();
    if (count < 1) {
      call_.SysopText("There are no records to edit.\r\n");
      call_.LocalLineInput("Press Enter: ", kPauseWidth);
      return;
    }
    if (*value >= 1 && *value <= count) {
      n = static_cast<int32_t>(*value);
      break;
    }
    call_.SysopText("No such record: choose 1 to " + std::to_string(count) + ".\r\n");
  }
  records_.Open();
  records_.ReadRecord(n, record_);
  // The record as read: the save finds it again even if another node moved it meanwhile.
  const IllnessRecord as_read = record_;
  records_.Close();
  ShowRecord();
  record_.Blank();
  EnterFields(false);
  call_.ClearScreen(0);
  const RecordFile::Saved saved = records_.SaveEdit(n, as_read, record_);
  call_.SysopText("\r\nSaving...");
  records_.Close();
  if (saved.appended) {
    // Nothing typed is lost: the sysop is told where it went.
    call_.SysopText("\r\nRecord changed by another node: saved as record " +
                    std::to_string(saved.number) + ".\r\n");
    call_.LocalLineInput("Press Enter: ", kPauseWidth);
  }
}

void Application::EnterFields(bool add) {
  bool first = true;
  for (const FieldPlan& field : Plan()) {
    if (!first) call_.ClearScreen(0);
    first = false;
    const std::vector<std::string>& texts =
        !add && !field.edit_texts.empty() ? field.edit_texts : field.add_texts;
    for (const std::string& text : texts) Print(text, 15);
    for (size_t k = 1; k <= field.lines; ++k) {
      ReadLine();
      if (field.lines > 1 && call_.InputText().empty()) break;
      const std::string stored = lintel::Upper(call_.InputText());
      if (field.lines == 1)
        record_.Set({field.offset, field.width}, stored);
      else
        record_.SetLine(field.offset, k, stored);
    }
  }
}

}  // namespace curalex
