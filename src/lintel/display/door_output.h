// The door's output operations: colour-coded text, clearing, new lines, boxes, lines, big
// letters, screen saves and their repaint, and the sysop's status line. Each runs under its
// module's trap; none acts on a lost carrier (the line raises its notification and the door's
// watch acts on it).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "lintel/display/colour_codes.h"
#include "lintel/display/door_cursor.h"
#include "lintel/display/options.h"
#include "lintel/display/screen_layout.h"
#include "lintel/trap.h"

namespace platform {
class LocalScreen;
struct GlyphRun;
}  // namespace platform

namespace lintel {

struct Caller;
struct DoorSettings;
class CallerOutput;
class SerialPort;
class StatusLine;
class TimeAccount;

class DoorOutput {
 public:
  // sysop_screen: the sysop's local screen; input_text: the last input's result; a line end that
  // scrolls is sent twice unless it is a lone CR, which an application may have set.
  DoorOutput(platform::LocalScreen& sysop_screen, SerialPort& port, const Caller& s,
             const DoorSettings& settings, TimeAccount& time, const std::string& input_text,
             FailureTrap& trap);
  ~DoorOutput();
  DoorOutput(const DoorOutput&) = delete;
  DoorOutput& operator=(const DoorOutput&) = delete;

  // Colour-coded text at the cursor (or the row and column asked for); the text is changed to
  // the letter case asked for.
  void DisplayText(std::string& text, const TextOptions& o);
  void DisplayText(const std::string& text, const TextOptions& o);
  void ClearScreen(int16_t& background);
  void ClearScreen(int16_t&& background) { ClearScreen(background); }
  void NewLines(int16_t count);
  void ClearToEol(ScreenPosition at, Colour background);

  // A title that does not fit is cleared in box.title.
  void DrawBox(BoxOptions& box);
  void DrawBox(BoxOptions&& box) { DrawBox(box); }
  // row, column and length come back as the line was drawn (clamped to the screen).
  void DrawLine(int16_t& row, int16_t& column, int16_t& length, std::string direction,
                const LineOptions& o);
  // The text in 8 x 8 letters of `fill` (a full block when empty), its top left at `at`, on
  // the sysop's screen.
  void BigText(const std::string& text, const std::string& fill, ScreenPosition at,
               uint8_t attribute);
  // The caller's screen as cells, and the same cells sent to the caller again.
  void SaveScreen(SavedScreen& cells);
  void ScreenCopy(SavedScreen& cells);
  void RepaintScreen(const SavedScreen& cells);

  // The sysop's status line: the time brought up to date and the status block drawn, or the
  // help block shown and taken away again.
  void UpdateStatusLine();
  void ToggleHelpLine();

  // The cursor, the caller's line and screen model, the status line's state.
  DoorCursor& cursor();
  const DoorCursor& cursor() const;
  CallerOutput& line() { return *out_; }
  const platform::LocalScreen& caller_screen() const;
  const StatusLine& status_line() const { return *status_line_; }
  bool HelpShown() const;
  void SetHelpShown(bool shown);

 private:
  // After a status or help block is drawn: the door's text back in rows 1 to 23, the cursor
  // where the caller's is.
  void EndBlock();
  // DisplayText's work on a text already in its letter case; a control byte in it goes out as
  // a blank.
  void ShowText(std::string_view text, const TextOptions& o);
  template <class F>
  decltype(auto) Trap(Module module, F&& body) {
    return Trapped(trap_, module, std::forward<F>(body));
  }

  platform::LocalScreen& sysop_;
  SerialPort& port_;
  const Caller& s_;
  const DoorSettings& settings_;
  TimeAccount& time_;
  const std::string& input_text_;
  FailureTrap& trap_;
  // Behind pointers, so that their headers are the output's own files' and their users'.
  std::unique_ptr<CallerOutput> out_;
  std::unique_ptr<StatusLine> status_line_;
  // DisplayText's translation and bytes, kept so that their buffers serve every text.
  CodedText coded_;
  std::string blanked_;
  std::string bytes_;
  std::vector<platform::GlyphRun> runs_;  // a translated text's glyphs, in their colours
  // The copy a const text is shown from, and whether a text is being shown from it.
  std::string copy_;
  bool copy_in_use_ = false;
};

}  // namespace lintel
