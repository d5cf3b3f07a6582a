// The door framework object: owns the call state and the platform services, and carries
// the operations that call one another (output, input, sysop keys, time watch, exit).
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "lintel/callstate.h"
#include "lintel/door/command_line.h"
#include "lintel/dropfile/codec.h"
#include "lintel/dropfile/memory.h"
#include "lintel/failure.h"
#include "lintel/serial/serial_port.h"
#include "platform/platform.h"

namespace lintel {

// The framework's modules, each with its own trap.
enum class Module { Lintel, Display, Boxit, Lines, Clreol, Getsys, Putsys, Application };

// A copy of the local screen: 80 x 25 cells, character in the low byte, attribute in the high.
using SavedScreen = std::array<uint16_t, 2000>;

struct DropFileFormat;

class Door {
 public:
  // args: the program's arguments after its name.
  Door(platform::Platform& platform, std::vector<std::string> args);

  CallState& state() { return s_; }
  const CallState& state() const { return s_; }
  platform::Platform& platform() { return p_; }
  platform::LocalScreen& screen() { return p_.screen; }
  SerialPort& port() { return port_; }
  DropFileMemory& drop() { return drop_; }
  const CommandLine& command_line() const { return command_line_; }

  // Colour-coded output.
  void DisplayText(std::string& text, int16_t fg, int16_t bg, int16_t blink, int16_t beep,
                   int16_t row, int16_t column, int16_t new_line, int16_t centre,
                   int16_t case_mode, int16_t colour_codes);
  void DisplayText(const std::string& text, int16_t fg, int16_t bg, int16_t blink, int16_t beep,
                   int16_t row, int16_t column, int16_t new_line, int16_t centre,
                   int16_t case_mode, int16_t colour_codes);
  void ClearScreen(int16_t& background);
  void ClearScreen(int16_t&& background) { ClearScreen(background); }
  void NewLines(int16_t count);
  void ClearToEol(int16_t row, int16_t column, int16_t background);

  // Boxes, lines and screen save.
  void DrawBox(int16_t top, int16_t left, int16_t bottom, int16_t right, int16_t style,
               int16_t frame_fg, int16_t frame_bg, int16_t fill_fg, int16_t fill_bg,
               int16_t fill_char, int16_t shadow, std::string& title, int16_t title_fg,
               int16_t title_bg);
  void DrawLine(int16_t& row, int16_t& column, int16_t& length, std::string direction,
                int16_t cap_style, int16_t line_style, int16_t ignored1, int16_t ignored2,
                int16_t fg, int16_t bg);
  void SaveScreen(SavedScreen& cells, int16_t page, int16_t no_wait);
  void ScreenCopy(SavedScreen& cells, int16_t page, int16_t no_wait);

  // Sysop status line.
  void UpdateStatusLine();
  void ToggleHelpLine();

  // Error trap.
  [[noreturn]] void ErrorTrap(int16_t number, int16_t checkpoint);
  // The same for a failure that may name its file; the program ends with exit code `code`.
  [[noreturn]] void ErrorTrap(const RuntimeFailure& failure, int code = exit_code::kCallEnded);
  // What a module's trap does with a failure caught in its operations.
  [[noreturn]] void TrapFailure(Module module, const RuntimeFailure& failure);
  // Runs body under a module's trap: a run-time failure inside goes to ErrorTrap.
  template <class F>
  decltype(auto) Trap(Module module, F&& body);
  // The system report lines of the application's start-up screen and error log.
  std::vector<std::string> SystemReport();

  // Machine services that need the door's platform.
  void Delay(int seconds, bool local_key_ends = false);
  std::pair<int, int> LocalBackspace();
  bool FileCanBeOpened(const std::string& name);
  void BigText(const std::string& text, const std::string& fill, int row, int column,
               uint8_t attribute);

  // Door start-up, input, time watch, sysop keys, exit, prompts.
  void StartDoor();
  void DetectTerminal();
  void GetInput(int16_t max_length, int32_t time_limit, int16_t echo_fg, int16_t echo_bg,
                int16_t auto_return, std::string prompt, int16_t prompt_fg, int16_t prompt_bg,
                int16_t prompt_row, int16_t prompt_column, int16_t echo);
  int32_t SecondsSinceMidnight();
  int16_t MinuteOfDay();
  void CheckTimeLimits(int32_t& last_key_time);
  void HandleCarrierLoss();
  void HandleSysopKey(int code);
  void RepaintScreen(const SavedScreen& cells);
  [[noreturn]] void EndDoor(std::string choice);
  void PressEnter();
  void ShowFile(std::string& name);
  void ShowFile(const std::string& name) {
    std::string n = name;
    ShowFile(n);
  }
  void RequireDropFile(const std::string& path, int16_t location);
  // The drop file's files read in their order and parsed, under the readers' trap.
  void ReadDropFile(const DropFileFormat& format);
  // The drop file's files written back in their order (nothing for a read-only format).
  void WriteBack(const DropFileFormat& format);

  // Files by DOS names, matched without regard to case in the working directory.
  std::filesystem::path ResolvePath(std::string_view name) const;
  // A run-time failure that did not end the door, logged by EndDoor.
  void NotePendingFailure(int16_t number, int16_t checkpoint) {
    pending_failure_ = std::make_pair(number, checkpoint);
  }
  // Whether the last character that GetInput took came from the local keyboard.
  bool LastInputWasLocal() const { return last_input_local_; }
  // The line-at-a-time input that the record editor reads from the local keyboard only.
  std::string LocalLineInput(const std::string& prompt);
  // Appends one line (CR LF added) to the error log.
  void AppendToErrorLog(const std::vector<std::string>& lines);
  std::string DateText();  // mm-dd-yyyy
  std::string TimeText();  // hh:mm:ss
  std::string HourMinute();  // hh:mm

 private:
  // Sends to the caller unless in local mode, and takes a carrier-loss notification.
  void SendToCaller(std::string_view bytes);
  void WriteLocal(std::string_view bytes);
  void TakeCarrierNotification();
  void WaitForInput(int32_t now);
  void OpenPort();
  void ReadConfiguration(const std::string& path);
  void SetLocalValues();
  struct Interruption;
  Interruption Interrupt();
  void Resume(const Interruption& kept);
  void Chat();
  void DosShell();
  void SwitchLocalDisplay();
  void DrawBlockGround();
  void EndBlock();
  void DrawStatusBlock();
  void DrawHelpBlock();
  std::string ShadowText(int row, int first, int last, uint8_t& last_attr);
  void WriteDropFile();
  CodecSettings Settings();
  // The existence check, then the file's bytes.
  std::string ReadDropBytes(const std::string& path, int16_t location);
  void ReadPcboardFiles(bool users_sys);
  std::filesystem::path UserFilePath();
  void WriteUserRecord();
  [[noreturn]] void EndProgram();
  [[noreturn]] void RequireDropFileFailed(int16_t location);

  platform::Platform& p_;
  CallState s_;
  SerialPort port_;
  DropFileMemory drop_;
  CommandLine command_line_;
  std::optional<std::pair<int16_t, int16_t>> pending_failure_;
  bool ending_ = false;
  bool in_carrier_loss_ = false;
  bool last_input_local_ = false;
};

inline int16_t DefaultCheckpoint(Module m) {
  switch (m) {
    case Module::Lintel: return 1;
    case Module::Display: return 2000;
    case Module::Boxit: return 9900;
    case Module::Lines: return 9909;
    case Module::Clreol: return 9102;
    case Module::Getsys: return 20;
    case Module::Putsys: return 180;
    case Module::Application: return 0;
  }
  return 0;
}

template <class F>
decltype(auto) Door::Trap(Module module, F&& body) {
  try {
    return body();
  } catch (const RuntimeFailure& f) {
    TrapFailure(module, f);
  } catch (const platform::FileError& e) {
    TrapFailure(module, FailureFromFileError(e));
  }
}

// Key codes as KeyCode gives them: first character plus 256 times the second.
int KeyCode(std::string_view key);

}  // namespace lintel
