// A call as the application sees it: who the caller is, the output and input operations, the
// time account, the sysop's keys and the exit. RunDoor makes one for the application's body;
// it is a face over the framework's own door object, which it does not own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "lintel/colours.h"
#include "lintel/errors.h"
#include "lintel/keys.h"
#include "lintel/options.h"

namespace lintel {

class Door;  // the framework's door object (not part of the public API)

// The caller as the drop file tells of them (a local call's values in LOCAL), and the
// terminal start-up found. A copy: the framework owns the record and writes it back.
struct CallerInfo {
  std::string UserName, Alias, FirstName, LastName, City;
  int32_t SecurityLevel = 0;
  int16_t TimesOn = 0;
  int16_t PageLength = 0;
  int16_t NodeNumber = 0;
  // Minutes left and used, as the time account last brought them up to date.
  int16_t TimeLeft = 0;
  int16_t MinutesUsed = 0;
  // No caller's line: the sysop uses the door at the console.
  bool LocalMode = false;
  bool AnsiEnabled = false;
  bool ColourEnabled = false;
  bool Utf8 = false;  // the caller's terminal speaks UTF-8 (CP437 otherwise)
  std::string BaudRate;
  std::string BbsName, SysopName;
  std::string DropFilePath;  // empty for a local call
};

// The command line as the door read it.
struct CommandLineInfo {
  std::string config_path;  // the configuration file, as given
  bool local = false;       // LOCAL
  bool fossil = false;      // /FD
  bool qemm = false;        // /QEMM: no system report
  std::string emergency_number;  // /EMERGENCY=n, as typed
  std::string crisis_line;       // /CRISIS=text, as typed
  std::string node;              // /NODE=n
  std::string drop_path;         // /DROP=path
  int idle_minutes = 0;          // /IDLE=minutes; 0 when not given
  std::vector<std::string> unknown;    // arguments the door does not know, as given
  std::vector<std::string> arguments;  // every argument after the program's name
};

class Call {
 public:
  explicit Call(Door& door);
  Call(const Call&) = delete;
  Call& operator=(const Call&) = delete;

  // Start-up: the configuration and the drop file read, the caller's line opened. The set-up
  // ends when StartDoor returns: a failure from then on belongs to the call (exit code 2), not
  // to the set-up (1). Then the caller's terminal asked for ANSI and UTF-8 (an application
  // that sets AnsiEnabled itself may skip it).
  void StartDoor();
  void DetectTerminal();
  // Does nothing: StartDoor has ended the set-up already. Kept for doors that call it.
  void StartUpDone();

  // What the application says of itself: its name and version on the status line and the
  // goodbye, and the seconds without a key before the caller is put out (/IDLE= may shorten it).
  void SetDoorName(const std::string& name, const std::string& version);
  const std::string& DoorName() const;
  const std::string& DoorVersion() const;
  void SetInactivityLimit(int16_t seconds);
  // What the door is showing, for the sysop's monitor and who's online ("main menu", ...).
  void SetActivity(const std::string& activity);

  // Who the caller is, and the two terminal switches the application may turn.
  CallerInfo Who() const;
  void SetAnsiEnabled(bool on);
  void SetColourEnabled(bool on);
  CommandLineInfo Switches() const;

  // Output to the caller (and the sysop's screen). Colour codes are translated with
  // TextOptions::colour_codes; the cursor moves as the text does.
  void DisplayText(const std::string& text, const TextOptions& o = {});
  void ClearScreen(int16_t background = 0);
  void NewLines(int16_t count = 1);
  void ClearToEol(ScreenPosition at, Colour background = Colour::Black);
  // A title that does not fit is cleared in box.title.
  void DrawBox(BoxOptions& box);
  void DrawBox(const BoxOptions& box);
  // direction: "H" across or "V" down; row, column and length come back as the line was
  // drawn (clamped to the screen).
  void DrawLine(int16_t& row, int16_t& column, int16_t& length, const std::string& direction,
                const LineOptions& o = {});
  // The text in 8 x 8 letters of `fill` (a full block when empty), its top left at `at`, on
  // the sysop's screen.
  void BigText(const std::string& text, const std::string& fill, ScreenPosition at,
               uint8_t attribute);
  // The caller's screen as cells, and those cells shown again.
  void SaveScreen(SavedScreen& cells);
  void RepaintScreen(const SavedScreen& cells);
  // A text file (an ANSI screen, for instance), shown page by page, found by its DOS name.
  void ShowFile(const std::string& name);
  // The sysop's status line (rows 24 and 25): brought up to date, or the help block toggled.
  void UpdateStatusLine();
  void ToggleHelpLine();

  // The sysop's screen only (the caller sees none of it): the colour of what follows, text
  // through the console device (ANSI sequences, CR, LF), and the text window cleared in the
  // colour; whether that screen is shown anywhere (a pause for the sysop to read it helps only
  // then).
  void SysopColour(Colour fg, Colour bg = Colour::Black);
  void SysopText(const std::string& text);
  void ClearSysopScreen();
  bool LocalScreenShown() const;

  // Input: one line or key by the options, the result also kept as InputText ("-1" when
  // the time limit passed). Sysop keys, time checks and a lost carrier are handled inside.
  const std::string& GetInput(const InputOptions& o);
  const std::string& InputText() const;
  // Cursor keys end an input with a word ("UP", "DOWN" ...) instead of being the sysop's
  // time and level keys.
  bool ArrowKeyMode() const;
  void SetArrowKeyMode(bool on);
  // The next input that completes emits no line break.
  void SetNoInputNewline();
  // "Press [ENTER] to continue" and its wait.
  void PressEnter();
  // A line from the sysop's keyboard only (never the caller's); a key past `width`
  // characters is refused with a beep.
  std::string LocalLineInput(const std::string& prompt, std::size_t width);
  // Whether the last character GetInput took came from the sysop's keyboard.
  bool LastInputWasLocal() const;
  // A pause of whole PC-timer "seconds"; with local_key_ends a sysop's key ends it.
  void Delay(int seconds, bool local_key_ends = false);

  // The time account: minutes left and used, brought up to date; and the checks GetInput
  // makes between keys (inactivity, time up, a quiet line re-opened), which may end the call.
  int16_t TimeLeft();
  int16_t MinutesUsed();
  void CheckTimeLimits();

  // The sysop's keys (F1 to F10, the cursor keys, Alt-X, Alt-N ...) come to the hook first:
  // it returns true for a key it has taken, else the door's console acts on it. One hook; an
  // empty one gives every key back to the console. HandleSysopKey acts as if the sysop had
  // pressed the key.
  using SysopKeyHook = std::function<bool(Key)>;
  void OnSysopKey(SysopKeyHook hook);
  void HandleSysopKey(Key key);

  // Files by their DOS names, matched without regard to case in the door's working directory.
  std::filesystem::path ResolvePath(std::string_view name) const;
  // Lines (CR LF added) appended to the door's error log, LINTEL.ERR.
  void AppendToErrorLog(const std::vector<std::string>& lines);
  // The system report lines of a start-up screen and the error log.
  std::vector<std::string> SystemReport();

  // The exit: the goodbye (with "Y"), the drop file written back, the program's end with its
  // exit code. Never returns; RunDoor catches the DoorExit it throws.
  [[noreturn]] void EndDoor(const std::string& choice = "Y");
  // The error trap: the failure logged, the caller told, the program ended (exit code 2, or
  // the set-up's 1 before StartDoor has returned).
  [[noreturn]] void ErrorTrap(int16_t number, int16_t checkpoint);
  [[noreturn]] void ErrorTrap(const RuntimeFailure& failure);

 private:
  friend Door& DoorOf(Call& call);
  Door& door_;
};

}  // namespace lintel
