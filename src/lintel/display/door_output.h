// The door's output operations: colour-coded text, clearing, new lines, boxes, lines, big
// letters, screen saves and their repaint, and the sysop's status line. Each runs under its
// module's trap; none acts on a lost carrier (the line raises its notification and the door's
// watch acts on it).
#pragma once

#include <cstdint>
#include <string>

#include "codec/local_screen.h"
#include "lintel/call/door_settings.h"
#include "lintel/call/time_account.h"
#include "lintel/caller.h"
#include "lintel/display/caller_output.h"
#include "lintel/display/options.h"
#include "lintel/display/screen_layout.h"
#include "lintel/display/status_line.h"
#include "lintel/serial/serial_port.h"
#include "lintel/trap.h"

namespace lintel {

class DoorOutput {
 public:
  // sysop_screen: the sysop's local screen; input_text: the input engine's text, which decides
  // whether a scrolled line end is sent twice.
  DoorOutput(platform::LocalScreen& sysop_screen, SerialPort& port, const Caller& s,
             const DoorSettings& settings, TimeAccount& time, const std::string& input_text,
             FailureTrap& trap)
      : sysop_(sysop_screen),
        port_(port),
        s_(s),
        settings_(settings),
        time_(time),
        input_text_(input_text),
        trap_(trap),
        out_(sysop_screen, port, s),
        status_line_(s, settings, time) {}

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
  DoorCursor& cursor() { return out_.cursor(); }
  const DoorCursor& cursor() const { return out_.cursor(); }
  CallerOutput& line() { return out_; }
  const platform::LocalScreen& caller_screen() const { return out_.caller_screen(); }
  const StatusLine& status_line() const { return status_line_; }
  bool HelpShown() const { return status_line_.HelpShown(); }
  void SetHelpShown(bool shown) { status_line_.SetHelpShown(shown); }

 private:
  // After a status or help block is drawn: the door's text back in rows 1 to 23, the cursor
  // where the caller's is.
  void EndBlock();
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
  CallerOutput out_;
  StatusLine status_line_;
};

}  // namespace lintel
