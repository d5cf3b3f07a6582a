// The frames: CP437 cells as UTF-8 glyphs and SGR colours, blink as SGR 5.
#include "codec/screen_frames.h"

#include <string>

#include "codec/cp437.h"

namespace platform {

namespace {
// Builds the escape sequences that bring a terminal in line with the local screen. Next compares
// each cell with shown_, the copy of what was last sent, and writes only the differences; while
// valid_ is false the copy counts for nothing and every cell is drawn. PC colours have blue in bit
// 0 and red in bit 2, ANSI the other way round, so this table maps 1 to 4 and 4 to 1.
constexpr int kPcToAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

std::string Sgr(uint8_t attr) {
  int fg = attr & 15, bg = (attr >> 4) & 7;
  // The leading 0 resets the terminal, so blink does not carry over from the previous cell.
  // Attribute 0x1E gives 0;93;44.
  std::string s = "\x1b[0;";
  if (attr & 0x80) s += "5;";
  s += std::to_string(fg >= 8 ? 90 + kPcToAnsi[fg - 8] : 30 + kPcToAnsi[fg]);
  s += ";" + std::to_string(40 + kPcToAnsi[bg]) + "m";
  return s;
}

std::string MoveTo(int row, int column) {
  std::string s = "\x1b[";
  s += std::to_string(row);
  s += ';';
  s += std::to_string(column);
  s += 'H';
  return s;
}
}  // namespace

std::string ScreenFrames::Next(const LocalScreen& screen, const SizeQuery& size) {
  // While the notice is up the size is checked on every call, so the screen comes back as
  // soon as the window is large enough again.
  if (screen.Generation() == generation_ && valid_ && !too_small_) return "";
  generation_ = screen.Generation();
  std::string out;
  // Bells() is a running total; bells_ catches up with it, so each beep is sent once, even while
  // the window is too small.
  for (; bells_ < screen.Bells(); ++bells_) out += '\a';

  int rows = 0, columns = 0;
  // An unknown size counts as large enough.
  bool small =
      size(rows, columns) && (rows < LocalScreen::kRows || columns < LocalScreen::kColumns);
  if (small) {
    if (!too_small_) {
      out += "\x1b[0m\x1b[H\x1b[2J";
      out += "Curalex needs a terminal of at least 80 x 25; this one is " +
             std::to_string(columns) + " x " + std::to_string(rows) + ".\r\n";
      out += "Enlarge the window and the screen comes back.";
      too_small_ = true;
      // The notice has wiped the screen, so the next drawing must be a full one.
      valid_ = false;
    }
    return out;
  }
  if (too_small_ || !valid_) out += "\x1b[0m\x1b[H\x1b[2J";
  too_small_ = false;

  // No cell matches -1, so the first one drawn gets both a move and a colour.
  int at_row = -1, at_column = -1;
  int attr = -1;
  out += "\x1b[?25l";
  for (int r = 1; r <= LocalScreen::kRows; ++r) {
    for (int c = 1; c <= LocalScreen::kColumns; ++c) {
      const Cell& cell = screen.At(r, c);
      Cell& shown = shown_[r - 1][c - 1];
      if (valid_ && cell == shown) continue;
      if (r != at_row || c != at_column) out += MoveTo(r, c);
      if (cell.attr != attr) {
        attr = cell.attr;
        out += Sgr(cell.attr);
      }
      out += Cp437ToUtf8(cell.ch);
      shown = cell;
      at_row = r;
      // The glyph moves the cursor one column on, so a changed neighbour needs no move. After
      // column 80 this is 81, which matches nothing, so the next row gets its own move instead of
      // relying on line wrap.
      at_column = c + 1;
    }
  }
  valid_ = true;
  out += "\x1b[0m";
  out += MoveTo(screen.CursorRow(), screen.CursorColumn());
  if (screen.CursorVisible()) out += "\x1b[?25h";
  return out;
}

}  // namespace platform
