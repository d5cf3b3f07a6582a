// The door framework object: the entry points the application calls (start-up, input, prompts,
// the drop file, the exit), and the call's life from start-up to exit, wired over the
// components it owns: the caller's record, the door's settings, the command line, the call's
// phase, the time account, the output (with the status line), the sysop console, the drop
// file's store, the log, the configuration and the monitor link.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "codec/key.h"
#include "lintel/display/options.h"
#include "lintel/door/console_host.h"
#include "lintel/input/input_state.h"
#include "lintel/trap.h"

namespace platform {
struct Platform;
struct WallReading;
class LocalScreen;
enum class Charset;
}  // namespace platform

namespace lintel {

using platform::Key;

// The door's components, each in its own header: a file that uses one includes that header.
struct Caller;
struct OnlineNode;
struct DoorSettings;
struct DoorCursor;
struct DropFileFormat;
struct DropFileMemory;
struct DropFileMissing;
struct ShortPcboardSys;
struct CommandLine;
struct CallerLine;
class CallerOutput;
class CallerKeys;
class CallPhase;
class Configuration;
class DoorOutput;
class DropFileStore;
struct EchoAction;
struct QuietSleep;
class MonitorLink;
class SerialPort;
class SysopConsole;
class SysopLog;
class TimeAccount;

class Door final : private FailureTrap, private ConsoleHost {
 public:
  // args: the program's arguments after its name.
  Door(platform::Platform& platform, std::vector<std::string> args);
  ~Door();
  Door(const Door&) = delete;
  Door& operator=(const Door&) = delete;

  // The caller as the drop file tells of them (or a local call's values).
  Caller& caller() { return s_; }
  const Caller& caller() const { return s_; }
  // What the application says of itself (name, version, inactivity limit) and the command
  // line's settings.
  DoorSettings& settings() { return settings_; }
  // Text, boxes, lines, screens and the status line.
  DoorOutput& output() { return output_; }
  platform::Platform& platform() { return p_; }
  platform::LocalScreen& screen();
  const CommandLine& command_line() const { return command_line_; }
  // What the sysop's terminal shows once the door has let go of it ("Returning you to DOS").
  const std::string& Farewell() const { return farewell_; }

  // Error trap.
  [[noreturn]] void ErrorTrap(int16_t number, int16_t checkpoint);
  // The same for a failure that may name its file and reason (the log's second line); the
  // program ends with exit code `code`, or by default the code of the phase it failed in.
  [[noreturn]] void ErrorTrap(const RuntimeFailure& failure, int code = -1);
  // Runs body under a module's trap: a run-time failure inside goes to ErrorTrap.
  template <class F>
  decltype(auto) Trap(Module module, F&& body);
  // The system report lines of the application's start-up screen and error log.
  std::vector<std::string> SystemReport();

  // Machine services that need the door's platform.
  // How long Delay(seconds) waits: whole 18-tick "seconds" of the PC timer.
  static int64_t DelayMs(int seconds);
  // Whether the local screen is shown anywhere (a pause for the sysop to read it is then of use).
  bool LocalScreenShown() const;
  void Delay(int seconds, bool local_key_ends = false);
  std::pair<int, int> LocalBackspace();
  bool FileCanBeOpened(const std::string& name);

  // Door start-up, input, time watch, sysop keys, exit, prompts.
  void StartDoor();
  // /CHECK: reads the configuration and the drop file as StartDoor does and reports what
  // they hold; opens no line and writes nothing. The application's checks of its own files
  // add report lines (say(label, value)) and problems (one line each, naming the file and the
  // reason). Ends the program: with the set-up's failure code when a problem was found.
  using SetUpChecks =
      std::function<void(const std::function<void(const std::string&, const std::string&)>& say,
                         std::vector<std::string>& problems)>;
  [[noreturn]] void CheckSetUp(const SetUpChecks& application_checks = {});
  // Start-up is over: a failure from here on belongs to the call, not to the set-up.
  void StartUpDone();
  void DetectTerminal();
  void GetInput(const InputOptions& o) override;
  // The input engine's state between inputs: InputText, ArrowKeyMode, NoInputNewline.
  InputState& input() { return input_; }
  const InputState& input() const { return input_; }
  void CheckTimeLimits(int32_t& last_key_time);
  void HandleCarrierLoss() override;
  // A sysop key: the application's hook sees it first and may take it, else the sysop console
  // acts on it.
  void HandleSysopKey(Key key);
  void SetSysopKeyHook(std::function<bool(Key)> hook) { sysop_key_hook_ = std::move(hook); }
  // Whether the caller's line speaks UTF-8 (start-up's probe or /UTF8), else CP437.
  bool CallerUsesUtf8() const;
  [[noreturn]] void EndDoor(std::string choice) override;
  void PressEnter() override;
  void ShowFile(std::string& name);
  void ShowFile(const std::string& name) {
    std::string n = name;
    ShowFile(n);
  }

  // Files by DOS names, matched without regard to case in the working directory.
  std::filesystem::path ResolvePath(std::string_view name) const;
  // A run-time failure that did not end the door, logged by EndDoor.
  void NotePendingFailure(int16_t number, int16_t checkpoint);
  // Whether the last character that GetInput took came from the local keyboard.
  bool LastInputWasLocal() const { return last_input_local_; }
  // The line-at-a-time input that the record editor reads from the local keyboard only; a
  // key past `width` characters is refused with a beep, as a full field refuses it.
  std::string LocalLineInput(const std::string& prompt, size_t width);
  // Appends one line (CR LF added) to the error log.
  void AppendToErrorLog(const std::vector<std::string>& lines);
  // The caller's time: the clock as the door counts it, minutes used and time left.
  TimeAccount& time() { return time_; }
  // What the door is showing, for the sysop's monitor ("main menu", a feature's name ...).
  void SetActivity(std::string activity);
  // Who's online in `folder`: the nodes running there, this door's own from its own status.
  // Waits at most timeout_ms, after sending the caller what was gathered.
  std::vector<OnlineNode> WhoIsOnline(const std::filesystem::path& folder, int timeout_ms);

 private:
  // A test's view of the components (tests/support/door_probe.h).
  friend class DoorProbe;

  // The drop file's files read in their order and parsed, under the readers' trap.
  void ReadDropFile(const DropFileFormat& format);
  // The drop file's files written back in their order (nothing for a read-only format).
  void WriteBack(const DropFileFormat& format);
  // The pause of a failure screen: Delay's, ended at once by a hang-up, a signal or the
  // BBS's end, when nobody is left to read the screen.
  void FailurePause(int seconds, bool local_key_ends = false);

  // The call's start: the set-up read, the monitor and the line opened, and what a sysop is
  // told when the set-up is wrong.
  void ReadSetUp();
  void WarnUnknownSwitches();
  [[noreturn]] void ConfigurationError();
  // The monitor socket, opened once the node is known; a failure is logged and the call
  // goes on unwatched.
  void OpenMonitor();
  void OpenPort();
  // The caller's line that the set-up named cannot carry the call: the sysop is told what
  // named it and why, and the call ends as when no FOSSIL driver answers.
  [[noreturn]] void CallerLineFailed(const std::string& named_as, const std::string& why);
  // "Fossil driver not initialized!", its pause, and the end of the call with the goodbye.
  [[noreturn]] void FossilMissing();
  // LINTEL_COMM_FD when it is set and not empty.
  std::optional<std::string> CommFdSetting() const;
  // The caller's keys and the line in this character set from now on.
  void SetCallerCharset(platform::Charset charset);
  // Redraws what the caller's screen shows above ASCII, sent before its character set was
  // known, in the one it is spoken to now.
  void RedrawGlyphs();
  // A start-up message for the sysop, where the sysop will look: a line of LINTEL.ERR and
  // standard error, and a second one naming the file and the reason when path is given.
  void SetUpWarning(const std::string& message, const std::string& path = {},
                    const std::string& reason = {});
  // The same for a failure that will end the program; the caller is told the door is not
  // set up.
  void SetUpFailure(const std::string& message, const std::string& path = {},
                    const std::string& reason = {});
  // The caller's one-line notice that the door is not set up, sent once.
  void NoticeToCaller();
  // Ends the program after a set-up failure.
  [[noreturn]] void EndFailedSetUp();
  // "Error reading System File!!", its pause, and the error trap with file not found.
  [[noreturn]] void RequireDropFileFailed(const DropFileMissing& missing);
  // "Error reading PCBOARD.SYS", its pause, and the end of the failed set-up.
  [[noreturn]] void ShortPcboardSysFailed(const ShortPcboardSys& short_file);

  // Output and waiting.
  // GetInput's wait, until the next second at which something is due; what it says is what
  // the next pass needs to catch up the status refreshes it slept past.
  QuietSleep WaitForInput(int32_t now, int32_t input_deadline);
  // Before a pass checks the limits: the status refresh a sleep passed (nobody watched it, or
  // it woke late), made as the per-half-minute cadence made it, so every figure is the one
  // that cadence gives; refreshed_at, the half-minute refreshed last, is never made twice.
  void CatchUpRefresh(const QuietSleep& sleep, int32_t now, int32_t& refreshed_at);
  // A screen shows the status line: the local screen with the local display on, or a monitor.
  bool StatusLineWatched() const;
  // The quiet spells' windows close and open a serial device again (see CheckTimeLimits):
  // the only line for which they do anything.
  bool ReopensLineInQuietSpells() const;
  // Shows what the line editor asked for, in the input's echo colours.
  void ShowEcho(const EchoAction& action, const TextOptions& colours);
  // The one wait of every loop that waits for a key (GetInput, the sysop's line input, a
  // Delay that a key ends): the sysop's screen brought up to date, then at most timeout_ms
  // until the keyboard, or with caller_too the caller's line, has something. With wall_clock
  // the timeout is wall-clock time and a clock set or a change of summer time ends the wait
  // too: true when one did.
  bool WaitForKeys(int timeout_ms, bool caller_too,
                   const platform::WallReading* wall_from = nullptr);
  // After a wait, which the BBS's pidfd ends: whether the process that started the door has gone.
  void NoteParentGone();
  // After a wait: the signals' pipe drained and the BBS's end looked at, where the wait found
  // something on them.
  void TakeWakes();
  // The sysop's next key: the local keyboard's, else the monitor's that holds the keys.
  Key ReadLocalKey();

  // The call's end.
  // A lost carrier that the port has raised ends the call (HandleCarrierLoss), unless the
  // carrier path or the exit is under way.
  void TakeCarrierNotification();
  // What a module's trap does with a failure caught in its operations.
  [[noreturn]] void TrapFailure(Module module, const RuntimeFailure& failure) override;
  void WriteDropFile();
  [[noreturn]] void EndProgram();

  platform::Platform& p_;
  // The components (door/door_parts.h), and the names the door's own files know them by.
  struct Parts;
  std::unique_ptr<Parts> parts_;
  Caller& s_;
  InputState& input_;
  DoorSettings& settings_;
  TimeAccount& time_;
  SerialPort& port_;
  DoorOutput& output_;
  CallerOutput& out_;
  DoorCursor& cursor_;
  CallerKeys& caller_keys_;
  DropFileMemory& drop_;
  DropFileStore& drop_store_;
  const CommandLine& command_line_;
  CallerLine& line_;  // where the caller is, found once the drop file is read
  CallPhase& phase_;
  // LINTEL.ERR, standard error and /CHECK's report; under /CHECK it creates no file.
  SysopLog& log_;
  // The configuration file, the placeholders left empty, a local call's values.
  Configuration& config_;
  MonitorLink& monitor_;
  SysopConsole& console_;

  std::string farewell_;
  std::function<bool(Key)> sysop_key_hook_;  // the application's look at the sysop's keys
  int16_t fossil_status_ = 0;                // the BBS's driver's answer when the line was opened
  bool last_input_local_ = false;
  bool parent_gone_ = false;  // the process that started the door has gone (seen after a wait)
  bool notice_sent_ = false;
};

template <class F>
decltype(auto) Door::Trap(Module module, F&& body) {
  return Trapped(*this, module, std::forward<F>(body));
}

}  // namespace lintel
