// The local screen model and its console-device interpreter.
#include "codec/local_screen.h"

#include <algorithm>
#include <vector>

namespace platform {

namespace {
// ANSI colour numbers 0-7 in the PC palette's order.
constexpr uint8_t kAnsiToPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The parameters of a sequence, -1 where one is left out; into a buffer that is kept, since
// every echoed character of the caller's brings two sequences.
void Numbers(const std::string& params, std::vector<int>& out) {
  out.clear();
  int value = -1;
  for (char c : params) {
    if (c >= '0' && c <= '9') {
      value = (value < 0 ? 0 : value) * 10 + (c - '0');
      // Capped at each digit, so a long run of digits cannot overflow the int.
      if (value > 9999) value = 9999;
    } else if (c == ';') {
      out.push_back(value);
      value = -1;
    }
  }
  // The last parameter has no semicolon after it. This also means the list is never empty: ""
  // gives {-1} and "1;;31" gives {1, -1, 31}, so n[0] can be read without a check.
  out.push_back(value);
}
}  // namespace

LocalScreen::LocalScreen() = default;

void LocalScreen::WriteConsole(std::string_view bytes) {
  if (tap_) tap_(bytes);
  for (char c : bytes) {
    uint8_t b = static_cast<uint8_t>(c);
    switch (parse_) {
      case Parse::Text:
        if (b == 27) {
          parse_ = Parse::Escape;
        } else if (b == 7 || b == 8 || b == 9 || b == 10 || b == 13) {
          Control(b);
        } else {
          Glyph(b);
        }
        break;
      case Parse::Escape:
        if (b == '[') {
          parse_ = Parse::Csi;
          params_.clear();
        } else {
          // The byte after the ESC is dropped with it and is not shown.
          parse_ = Parse::Text;  // other escapes mean nothing to the console device
        }
        break;
      case Parse::Csi:
        if ((b >= '0' && b <= '9') || b == ';' || b == '?' || b == '=') {
          // Parameters past 64 characters are dropped, but the sequence still runs on to its final
          // byte, so the excess never shows as text.
          if (params_.size() < 64) params_ += c;
        } else {
          // Any byte that is not a parameter ends the sequence, even a control byte, which
          // RunSequence then ignores.
          parse_ = Parse::Text;
          RunSequence(c);
        }
        break;
    }
  }
  Touch();
}

void LocalScreen::Control(uint8_t ch) {
  switch (ch) {
    case 7:
      Beep();
      break;
    case 8:
      wrap_pending_ = false;
      if (column_ > 1) --column_;
      break;
    case 9: {
      // Tab stops are columns 1, 9, 17 and so on: column 8 goes to 9 and column 9 to 17. From
      // column 80 the sum gives 81, hence the clamp.
      int next = ((column_ - 1) / 8 + 1) * 8 + 1;
      column_ = std::min(next, kColumns);
      break;
    }
    case 10:
      LineFeed();
      break;
    case 13:
      wrap_pending_ = false;
      column_ = 1;
      break;
  }
}

// Writing the last column leaves the wrap pending until the next glyph, so an 80-column
// line followed by CR LF takes one row, as ANSI art drawn for 80 columns expects.
void LocalScreen::Glyph(uint8_t ch) {
  if (wrap_pending_) {
    wrap_pending_ = false;
    column_ = 1;
    LineFeed();
  }
  cells_[row_ - 1][column_ - 1] = Cell{ch, attr_};
  if (column_ == kColumns) {
    wrap_pending_ = true;
  } else {
    ++column_;
  }
}

// The column stays as it is; only CR returns it to 1. Scrolling happens just on the window's
// bottom row. A cursor that Locate put below the window moves down to row 25 and stays there
// without scrolling.
void LocalScreen::LineFeed() {
  wrap_pending_ = false;
  if (row_ == bottom_) {
    ScrollWindow();
  } else if (row_ < kRows) {
    ++row_;
  }
}

void LocalScreen::ScrollWindow() {
  // Rows count from 1 and the array from 0, so cells_[r] is the row below row r. Rows outside the
  // window are not touched, and a window of one row is only blanked.
  for (int r = top_; r < bottom_; ++r) cells_[r - 1] = cells_[r];
  cells_[bottom_ - 1].fill(Cell{' ', attr_});
}

void LocalScreen::RunSequence(char final) {
  Numbers(params_, numbers_);
  const std::vector<int>& n = numbers_;
  // A parameter that is left out, or is 0, takes the default, so ESC [ A and ESC [ 0 A both move
  // up one row.
  auto arg = [&](size_t i, int def) { return i < n.size() && n[i] > 0 ? n[i] : def; };
  wrap_pending_ = false;
  switch (final) {
    case 'H':
    case 'f':
      // Kept inside the window, not the screen: with the initial window of rows 1 to 23, ESC [ 25
      // ; 1 H lands on row 23.
      row_ = std::clamp(arg(0, 1), top_, bottom_);
      column_ = std::clamp(arg(1, 1), 1, kColumns);
      break;
    case 'A':
      row_ = std::max(top_, row_ - arg(0, 1));
      break;
    case 'B':
      row_ = std::min(bottom_, row_ + arg(0, 1));
      break;
    case 'C':
      column_ = std::min(kColumns, column_ + arg(0, 1));
      break;
    case 'D':
      column_ = std::max(1, column_ - arg(0, 1));
      break;
    case 's':
      saved_row_ = row_;
      saved_column_ = column_;
      break;
    case 'u':
      // Clamped again because the window may have changed since the position was saved.
      row_ = std::clamp(saved_row_, top_, bottom_);
      column_ = saved_column_;
      break;
    case 'J':
      if (n[0] == 2) ClearWindow();
      break;
    case 'K':
      // Missing or 0 clears from the cursor to the end of the row, the cursor's cell included;
      // other values do nothing.
      if (n[0] <= 0)
        for (int c = column_; c <= kColumns; ++c) cells_[row_ - 1][c - 1] = Cell{' ', attr_};
      break;
    case 'm':
      SelectGraphicRendition();
      break;
    default:
      break;  // 6n and the rest are not the console's business
  }
}

// Parameters apply from left to right, each to the result of the one before. ESC [ 0;1;31;44 m
// goes 0x07, 0x0F, 0x0C, 0x1C. A missing parameter counts as 0, so ESC [ m resets.
void LocalScreen::SelectGraphicRendition() {
  for (int p : numbers_) {
    if (p <= 0) {
      attr_ = 0x07;
    } else if (p == 1) {
      attr_ |= 0x08;
    } else if (p == 22) {
      attr_ &= static_cast<uint8_t>(~0x08);
    } else if (p == 5) {
      attr_ |= 0x80;
    } else if (p == 25) {
      attr_ &= 0x7F;
    } else if (p == 7) {
      uint8_t fg = attr_ & 0x07, bg = (attr_ >> 4) & 0x07;
      // Swaps the two three-bit colours and leaves the bright and blink bits in place: 0x1F
      // becomes 0x79.
      attr_ = static_cast<uint8_t>((attr_ & 0x88) | (fg << 4) | bg);
    } else if (p >= 30 && p <= 37) {
      attr_ = static_cast<uint8_t>((attr_ & 0xF8) | kAnsiToPc[p - 30]);
    } else if (p == 39) {
      attr_ = static_cast<uint8_t>((attr_ & 0xF8) | 7);
    } else if (p >= 40 && p <= 47) {
      attr_ = static_cast<uint8_t>((attr_ & 0x8F) | (kAnsiToPc[p - 40] << 4));
    } else if (p == 49) {
      attr_ &= 0x8F;
    }
  }
}

void LocalScreen::Locate(int row, int column) {
  // Limited by the screen and not by the window, so rows below the window can be reached for
  // direct printing.
  row_ = std::clamp(row, 1, kRows);
  column_ = std::clamp(column, 1, kColumns);
  wrap_pending_ = false;
  Touch();
}

void LocalScreen::Colour(int foreground, int background) {
  // Foreground 30 on background 9 gives 0x80 for blink, 0x10 for 9 modulo 8, and 0x0E: 0x9E. No
  // cell changes, so the generation is not counted up.
  const int blink = (foreground & 16) ? 0x80 : 0x00;
  attr_ = static_cast<uint8_t>(blink | ((background & 7) << 4) | (foreground & 15));
}

void LocalScreen::Print(std::string_view text) {
  for (char c : text) {
    if (column_ > kColumns) break;
    cells_[row_ - 1][column_ - 1] = Cell{static_cast<uint8_t>(c), attr_};
    if (column_ < kColumns) {
      ++column_;
    } else {
      // Text past column 80 is cut off: there is no wrap and no scroll, and the cursor stays on
      // column 80.
      break;
    }
  }
  Touch();
}

void LocalScreen::PutCell(int row, int column, uint8_t ch, uint8_t attr) {
  // A cell off the screen is ignored without an error. The cursor does not move for any cell.
  if (row < 1 || row > kRows || column < 1 || column > kColumns) return;
  cells_[row - 1][column - 1] = Cell{ch, attr};
  Touch();
}

void LocalScreen::SetWindow(int top, int bottom) {
  top_ = std::clamp(top, 1, kRows);
  // Clamped against the new top, so the window always has at least one row: SetWindow(30, 10)
  // gives rows 25 to 25.
  bottom_ = std::clamp(bottom, top_, kRows);
  row_ = std::clamp(row_, top_, bottom_);
}

void LocalScreen::ClearWindow() {
  for (int r = top_; r <= bottom_; ++r) cells_[r - 1].fill(Cell{' ', attr_});
  row_ = top_;
  column_ = 1;
  wrap_pending_ = false;
  Touch();
}

void LocalScreen::ShowCursor(bool visible) {
  cursor_visible_ = visible;
  Touch();
}

std::string LocalScreen::RowText(int row) const {
  std::string s;
  // The row must be 1 to 25, as it is not checked here. The result is 80 CP437 bytes, trailing
  // blanks included.
  for (const Cell& c : cells_[row - 1]) s += static_cast<char>(c.ch);
  return s;
}

}  // namespace platform
