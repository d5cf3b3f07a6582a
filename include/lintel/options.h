// What DisplayText, GetInput, DrawBox and DrawLine are asked to do, by name: written with
// designated initialisers, a call says what it wants and leaves the rest at the defaults below.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "lintel/colours.h"

namespace lintel {

// A place on the screen, 1-based as the door counts rows and columns.
struct ScreenPosition {
  int16_t row = 1;
  int16_t column = 1;
};

// A copy of the screen: 80 x 25 cells, the CP437 character in the low byte, the PC attribute in
// the high one (SaveScreen, RepaintScreen).
using SavedScreen = std::array<uint16_t, 2000>;

enum class LetterCase : int16_t { Lower = -1, AsIs = 0, Upper = 1 };

struct TextOptions {
  Colour fg = Colour::White;
  Colour bg = Colour::Black;
  bool blink = false;
  bool beep = false;  // a bell to the caller after the text
  int row = 0;        // 0: the row the cursor is on
  int column = 0;     // 0: the column the cursor is at
  bool new_line = false;
  bool centre = false;  // on the row, for a text of at most 80 characters
  LetterCase letter_case = LetterCase::AsIs;
  bool colour_codes = false;  // translate the in-band colour codes (@ ^ | ...)
  // The caller's own keys, echoed: shown as typed, whatever the codes.
  bool literal_echo = false;
};

struct InputOptions {
  int max_length = 0;      // 0: no limit
  int32_t time_limit = 0;  // seconds without a key before the input gives "-1"; 0: none
  Colour echo_fg = Colour::White;
  Colour echo_bg = Colour::Black;
  // A full field ends the input as Enter would; otherwise a key past it is refused with a bell.
  bool auto_return = false;
  std::string prompt = {};
  Colour prompt_fg = Colour::White;
  Colour prompt_bg = Colour::Black;
  int prompt_row = 0;  // 0: where the cursor is
  int prompt_column = 0;
  bool echo = true;
};

struct LineOptions {
  int cap_style = 0;   // 0: no caps; 1 and 2: the ends drawn as joins of style 1 or 2
  int line_style = 1;  // 1: single, 2: double
  Colour fg = Colour::White;
  Colour bg = Colour::Black;
};

enum class BoxStyle : int16_t {
  Blank = 0,  // frame of blanks
  Single = 1,
  Double = 2,
  DoubleSides = 3,  // single across, double down
  DoubleLines = 4,  // double across, single down
};

struct BoxOptions {
  int top = 1, left = 1, bottom = 1, right = 1;
  BoxStyle style = BoxStyle::Single;
  Colour frame_fg = Colour::White;
  Colour frame_bg = Colour::Black;
  Colour fill_fg = Colour::Black;  // black on black: the inside is left as it is
  Colour fill_bg = Colour::Black;
  uint8_t fill_char = ' ';  // a CP437 code
  std::optional<Colour> shadow =
      std::nullopt;        // the shadow's background (Black to LightGrey); none without
  std::string title = {};  // dropped (cleared) when it does not fit the top line
  Colour title_fg = Colour::White;
  Colour title_bg = Colour::Black;
};

}  // namespace lintel
