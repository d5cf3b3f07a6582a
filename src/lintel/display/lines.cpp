// Horizontal and vertical lines that join themselves to box lines already on the screen.
#include <algorithm>

#include "codec/local_screen.h"
#include "lintel/display/door_output.h"
#include "lintel/text.h"

namespace lintel {

namespace {
struct LinePieces {
  uint8_t line, first_cap, last_cap;  // first/last: left/right or top/bottom
};

// Chooses the CP437 codes for a line and its two ends. With cap 0 the two cap fields are only
// fillers, and DrawLine leaves them unused because it tests cap_style before replacing the ends.
LinePieces Pieces(bool horizontal, int cap, int style) {
  if (cap == 0) {
    if (style == 2) return {static_cast<uint8_t>(horizontal ? 205 : 186), 0, 0};
    return {static_cast<uint8_t>(horizontal ? 196 : 179), 0, 0};
  }
  if (cap == 1 && style == 2)
    return horizontal ? LinePieces{205, 198, 181} : LinePieces{186, 210, 208};
  if (cap == 2 && style == 1)
    return horizontal ? LinePieces{196, 199, 182} : LinePieces{179, 209, 207};
  if (cap == 2 && style == 2)
    return horizontal ? LinePieces{205, 204, 185} : LinePieces{186, 203, 202};
  // Cap 1 with style 1 lands here, and so does any pairing not matched above: cap 3 with style 2
  // gets the single line and single joins.
  return horizontal ? LinePieces{196, 195, 180} : LinePieces{179, 194, 193};
}

// The crossing of the line drawn with what the screen already holds there.
uint8_t Join(uint8_t line, uint8_t existing) {
  // Only a plain line at right angles makes a crossing: 205 drawn over 179 gives 216. Anything
  // else in the cell, such as a corner or a letter, is replaced by the line.
  switch (line) {
    case 205:
      return existing == 186 ? 206 : existing == 179 ? 216 : line;
    case 196:
      return existing == 186 ? 215 : existing == 179 ? 197 : line;
    case 186:
      return existing == 205 ? 206 : existing == 196 ? 215 : line;
    case 179:
      return existing == 205 ? 216 : existing == 196 ? 197 : line;
    default:
      return line;
  }
}
}  // namespace

void DoorOutput::DrawLine(int16_t& row, int16_t& column, int16_t& length, std::string direction,
                          const LineOptions& o) {
  Trap(Module::Lines, [&] {
    const int cap_style = o.cap_style, line_style = o.line_style;
    const int16_t saved_row = cursor().CursorRow, saved_column = cursor().CursorColumn;
    if (length < 2) length = 2;
    row = std::clamp<int16_t>(row, 1, 22);
    column = std::clamp<int16_t>(column, 1, 80);
    direction = Upper(direction);
    if (direction != "H" && direction != "V") {
      NewLines(1);
      DisplayText("Invalid Direction! Must be H or V string variable.",
                  {.fg = Colour::LightRed, .blink = true, .new_line = true, .centre = true});
      return;
    }
    const bool horizontal = direction == "H";
    if (horizontal && column + length > 80) length = static_cast<int16_t>(80 - column);
    if (!horizontal && row + length > 23) length = static_cast<int16_t>(23 - row);
    const LinePieces p = Pieces(horizontal, cap_style, line_style);
    std::string chars(static_cast<size_t>(std::max<int16_t>(length, 0)), '\0');
    for (size_t i = 0; i < chars.size(); ++i) {
      const int k = static_cast<int>(i);
      const platform::Cell& cell =
          horizontal ? sysop_.At(row, column + k) : sysop_.At(row + k, column);
      chars[i] = static_cast<char>(Join(p.line, cell.ch));
    }
    if (cap_style != 0 && !chars.empty()) {
      chars.front() = static_cast<char>(p.first_cap);
      chars.back() = static_cast<char>(p.last_cap);
    }
    if (horizontal) {
      DisplayText(chars, {.fg = o.fg, .bg = o.bg, .row = row, .column = column});
    } else {
      for (int i = 0; i < length; ++i)
        DisplayText(std::string(1, chars[static_cast<size_t>(i)]),
                    {.fg = o.fg, .bg = o.bg, .row = row + i, .column = column});
    }
    DisplayText(std::string(), {.row = saved_row, .column = saved_column});
  });
}

}  // namespace lintel
