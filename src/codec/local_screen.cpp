// The local screen model and its console-device interpreter.
#include "codec/local_screen.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace platform {

namespace {
// The bytes the console device acts on rather than shows: BEL, BS, TAB, LF, CR and ESC.
constexpr bool IsConsoleControl(uint8_t b) {
  return b < 32 && ((1u << b) & (1u << 7 | 1u << 8 | 1u << 9 | 1u << 10 | 1u << 13 | 1u << 27));
}
// Where the run of glyphs that goes on at from ends: at the next control, or the end. Eight
// bytes at a time while none of them is below 32, the only place a control can be; in a word
// that has one, the first such byte is where the bytes are asked one at a time again (a borrow
// can flag a byte above the first, never one below it).
size_t GlyphRunEnd(std::string_view bytes, size_t from) {
  static_assert(std::endian::native == std::endian::little, "the first byte is the lowest");
  constexpr uint64_t kOnes = 0x0101010101010101u, kHighs = 0x8080808080808080u;
  size_t i = from;
  for (; i + 8 <= bytes.size(); i += 8) {
    uint64_t word;
    std::memcpy(&word, bytes.data() + i, 8);
    const uint64_t below_32 = (word - kOnes * 32) & ~word & kHighs;
    if (below_32 != 0) {
      i += static_cast<size_t>(std::countr_zero(below_32)) / 8;
      break;
    }
  }
  while (i < bytes.size() && !IsConsoleControl(static_cast<uint8_t>(bytes[i]))) ++i;
  return i;
}
}  // namespace

LocalScreen::LocalScreen() = default;

void LocalScreen::WriteConsole(std::string_view bytes) {
  if (tap_) tap_(bytes);
  const size_t size = bytes.size();
  for (size_t i = 0; i < size;) {
    switch (parse_) {
      case Parse::Text: {
        const uint8_t b = static_cast<uint8_t>(bytes[i]);
        if (!IsConsoleControl(b)) {
          // Text comes in runs between its sequences: each run goes into the rows whole.
          const size_t end = GlyphRunEnd(bytes, i + 1);
          Glyphs(bytes.substr(i, end - i));
          i = end;
          continue;
        }
        if (b == 27) {
          // A sequence that this write holds whole is taken in one go; one split across
          // writes, or with more parameter bytes than count, goes through the states.
          const size_t taken = WholeSequence(bytes, i);
          if (taken != 0) {
            i += taken;
            continue;
          }
          ++i;
          parse_ = Parse::Escape;
        } else {
          ++i;
          Control(b);
        }
        break;
      }
      case Parse::Escape:
        if (bytes[i++] == '[') {
          parse_ = Parse::Csi;
          param_bytes_ = 0;
          value_ = -1;
          count_ = 0;
        } else {
          parse_ = Parse::Text;  // other escapes mean nothing to the console device
        }
        break;
      case Parse::Csi: {
        // The parameters are taken as they come, -1 where one is left out; only the first 64
        // bytes of them count, and a number stops growing at 9999. The parser's state stays in
        // locals while they last.
        int taken = param_bytes_, value = value_, count = count_;
        uint8_t b = 0;
        for (; i < size; ++i) {
          b = static_cast<uint8_t>(bytes[i]);
          if (b >= '0' && b <= '9') {
            if (taken >= kMaxParameterBytes) continue;
            ++taken;
            value = (value < 0 ? 0 : value) * 10 + (b - '0');
            if (value > 9999) value = 9999;
          } else if (b == ';') {
            if (taken >= kMaxParameterBytes) continue;
            ++taken;
            numbers_[static_cast<size_t>(count++)] = value;
            value = -1;
          } else if (b == '?' || b == '=') {
            if (taken < kMaxParameterBytes) ++taken;
          } else {
            break;
          }
        }
        param_bytes_ = taken;
        value_ = value;
        count_ = count;
        if (i == size) break;  // the sequence goes on in the next write
        ++i;
        parse_ = Parse::Text;
        numbers_[static_cast<size_t>(count_++)] = value_;
        RunSequence(static_cast<char>(b));
        break;
      }
    }
  }
  Touch();
}

size_t LocalScreen::WholeSequence(std::string_view bytes, size_t at) {
  // What the states would do with ESC [ parameters final, when the final byte comes within
  // the parameter bytes that count: a colour sequence or a position comes with every text.
  const size_t size = bytes.size();
  if (at + 1 >= size || bytes[at + 1] != '[') return 0;
  const size_t limit = std::min(size, at + 2 + kMaxParameterBytes);
  int count = 0;
  for (size_t i = at + 2; i < limit;) {
    // One parameter a step: its digits (none: -1), then ';' or the final byte.
    unsigned digit = static_cast<uint8_t>(bytes[i]) - unsigned{'0'};
    int value = -1;
    if (digit <= 9) {
      value = static_cast<int>(digit);
      while (++i < limit && (digit = static_cast<uint8_t>(bytes[i]) - unsigned{'0'}) <= 9)
        value = std::min(value * 10 + static_cast<int>(digit), 9999);
      if (i == limit) break;
    }
    const uint8_t b = static_cast<uint8_t>(bytes[i]);
    if (b == '?' || b == '=') break;  // a private marker: left to the states
    numbers_[static_cast<size_t>(count++)] = value;
    if (b != ';') {
      count_ = count;
      RunSequence(static_cast<char>(b));
      return i + 1 - at;
    }
    ++i;
  }
  return 0;
}

void LocalScreen::NewLine() {
  static constexpr std::string_view kCrLf = "\r\n";
  if (parse_ != Parse::Text) {
    WriteConsole(kCrLf);
    return;
  }
  if (tap_) tap_(kCrLf);
  column_ = 1;
  LineFeed();  // which ends a pending wrap, as the CR does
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
void LocalScreen::Glyphs(std::string_view text) {
  const uint8_t attr = attr_;
  for (size_t at = 0; at < text.size();) {
    if (wrap_pending_) {
      wrap_pending_ = false;
      column_ = 1;
      LineFeed();
    }
    const size_t take = std::min<size_t>(kColumns - column_ + 1, text.size() - at);
    Cell* cell = &cells_[row_ - 1][column_ - 1];
    for (size_t k = 0; k < take; ++k) cell[k] = Cell{static_cast<uint8_t>(text[at + k]), attr};
    at += take;
    column_ += static_cast<int>(take);
    if (column_ > kColumns) {
      column_ = kColumns;
      wrap_pending_ = true;
    }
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
  const std::array<int, kMaxParameters>& n = numbers_;
  const size_t count = static_cast<size_t>(count_);
  auto arg = [&](size_t i, int def) { return i < count && n[i] > 0 ? n[i] : def; };
  wrap_pending_ = false;
  switch (final) {
    case 'H':
    case 'f':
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
      row_ = std::clamp(saved_row_, top_, bottom_);
      column_ = saved_column_;
      break;
    case 'J':
      if (n[0] == 2) ClearWindow();
      break;
    case 'K':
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

void LocalScreen::SelectGraphicRendition() {
  for (int k = 0; k < count_; ++k) {
    const int p = numbers_[static_cast<size_t>(k)];
    if (p == 7) {
      uint8_t fg = attr_ & 0x07, bg = (attr_ >> 4) & 0x07;
      attr_ = static_cast<uint8_t>((attr_ & 0x88) | (fg << 4) | bg);
    } else {
      attr_ = GraphicRendition(p)(attr_);
    }
  }
}

void LocalScreen::WriteText(std::string_view bytes, int row, int column,
                            std::span<const GlyphRun> runs) {
  // Within a split sequence the bytes would end it first: that is the parser's to do.
  if (parse_ != Parse::Text) {
    WriteConsole(bytes);
    return;
  }
  if (tap_) tap_(bytes);
  // As the position sequence: a parameter left out or 0 is 1, the row stays in the window.
  row_ = std::clamp(row > 0 ? row : 1, top_, bottom_);
  column_ = std::clamp(column > 0 ? column : 1, 1, kColumns);
  for (const GlyphRun& run : runs) {
    wrap_pending_ = false;  // every sequence ends a pending wrap
    attr_ = run.colour(attr_);
    Glyphs(run.glyphs);
  }
  wrap_pending_ = false;  // the reset
  attr_ = 0x07;
  Touch();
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
