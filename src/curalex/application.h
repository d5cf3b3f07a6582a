// The Curalex application: start-up and main menu, the record features and the editor, on
// top of the door framework.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "curalex/caller_notices.h"
#include "curalex/illness_record.h"
#include "curalex/record_file.h"
#include "curalex/record_sources.h"
#include "curalex/synonyms.h"
#include "lintel/call.h"
#include "platform/file_system.h"

namespace curalex {

using lintel::Colour;

class Application {
 public:
  explicit Application(lintel::Call& call);
  // Tests build the application over a door on the fakes.
  explicit Application(lintel::Door& door);

  // The whole call: start-up, then the main menu until the door ends (never returns).
  [[noreturn]] void Run();

  // Shared output and input helpers.
  void PrintInColour(int16_t colour);
  // Take views: a record's lines are shown from where they are kept, copied once into PrintText.
  void Print(std::string_view text, int16_t colour) {
    PrintText = text;
    PrintInColour(colour);
  }
  void PrintStaying(std::string_view text, int16_t colour) {
    PrintText = text;
    StayOnLine = 1;
    PrintInColour(colour);
  }
  void ReadLine();

  [[noreturn]] void MainMenu();
  [[noreturn]] void ReturnToBbs();

  // The features.
  void ShowRecord();
  void WaitAnyKey();
  // A record a scan found, then "MORE": false when the caller answers N.
  bool ShowMatch();
  void Diagnose();
  void Browse(int direction);
  void KeywordSearch();
  // The sysop's editor; returns to the main menu, which is then drawn anew.
  void RecordEditor();

  IllnessRecord& record() { return record_; }

  std::string PrintText;
  int16_t StayOnLine = 0;
  std::array<std::string, 5> MenuItems;
  int16_t MenuSelection = 1;
  std::string MenuKey;

 private:
  void StartUp();
  // A missing record file that the first open created empty is logged for the sysop.
  void NoteCreatedRecordFile();
  void LocalReport(const std::vector<std::string>& lines);
  void DrawMenu();
  void DrawItem(int item, bool selected);
  bool RunMenuKey(const std::string& key);
  [[noreturn]] void ErrorHandler(const lintel::RuntimeFailure& f);
  bool FromSysop() const;

  // The records' sources from the file beside curalex.dat; none when it cannot be read.
  const SourceIndex& Sources();
  // The emergency number and crisis line of the command line, and their notices.
  CallerNotices Notices() const;
  // The caller's entries, each with its other forms from the synonym table (read once).
  std::vector<SearchTerm> Terms(const std::vector<std::string>& entries);
  // The warning notice, and a pause to read it, when an entry holds a warning phrase.
  void WarnBeforeMatches(const std::vector<std::string>& entries);

  // The editor menu, until the sysop quits to the main menu.
  void EditorMenu();
  void EditRecord();
  void EnterFields(bool add);
  // One add; true when the sysop wants to enter another.
  bool AddRecord();
  void ListRecords();
  void DeleteRecord();

  // The call made for a door given whole (a test's), and the call the application runs on.
  std::unique_ptr<lintel::Call> own_call_;
  lintel::Call& call_;
  // The platform's file system, which the records and the texts beside them are read through
  // (a test's fakes script its faults).
  platform::FileSystem& files_;
  RecordFile records_;
  IllnessRecord record_;
  std::string sources_text_;  // the sources file as last read, its stamp then, and its parse
  std::optional<platform::FileStamp> sources_stamp_;
  std::filesystem::path sources_path_;  // where the sources file was found last
  SourceIndex sources_;
  bool handler_installed_ = false;
  bool last_key_local_ = false;
};

// How much the sysop can type at the editor's local prompts: a menu choice and a yes/no or
// Q answer are one character, a record number as BASIC's INPUT reads it (sign, five digits,
// a fraction) eight, and a pause for Enter nothing.
constexpr size_t kChoiceWidth = 1;
constexpr size_t kRecordNumberWidth = 8;
constexpr size_t kPauseWidth = 0;

// The start number of a browse or a delete: the leading numeric value, rounded half to even.
int64_t RecordNumberFromEntry(const std::string& entry);

}  // namespace curalex
