// The sysop's local screen: 80 x 25 cells of a CP437 character and a PC colour attribute,
// written through the console device (with its ANSI interpreter) or directly.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace platform {

struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;
  bool operator==(const Cell&) const = default;
};

// What colour sequences that only set and clear bits (all but reverse video) do to a cell
// attribute: keep some bits, set others. Two in a row are one such change.
struct AttributeChange {
  uint8_t keep = 0xFF;
  uint8_t set = 0x00;
  uint8_t operator()(uint8_t attr) const { return static_cast<uint8_t>((attr & keep) | set); }
  AttributeChange Then(AttributeChange next) const {
    return {static_cast<uint8_t>(keep & next.keep),
            static_cast<uint8_t>((set & next.keep) | next.set)};
  }
};

// Glyphs (no byte the console device acts on) that go out after colour sequences doing colour.
struct GlyphRun {
  AttributeChange colour;
  std::string_view glyphs;
};

class LocalScreen {
 public:
  static constexpr int kRows = 25;
  static constexpr int kColumns = 80;

  LocalScreen();

  // The console device: bytes interpreted as DOS with an ANSI driver would.
  void WriteConsole(std::string_view bytes);
  // What one colour parameter of ESC[...m does; no change for reverse video (7), which swaps
  // rather than sets, and for the parameters the console ignores. (Here, so that a writer
  // telling the colour of its own sequences has it inline.)
  static constexpr AttributeChange GraphicRendition(int p) {
    constexpr uint8_t kAnsiToPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};  // ANSI 0-7 in the PC order
    if (p <= 0) return {0x00, 0x07};
    if (p == 1) return {0xFF, 0x08};
    if (p == 22) return {0xF7, 0x00};
    if (p == 5) return {0xFF, 0x80};
    if (p == 25) return {0x7F, 0x00};
    if (p >= 30 && p <= 37) return {0xF8, kAnsiToPc[p - 30]};
    if (p == 39) return {0xF8, 0x07};
    if (p >= 40 && p <= 47) return {0x8F, static_cast<uint8_t>(kAnsiToPc[p - 40] << 4)};
    if (p == 49) return {0x8F, 0x00};
    return {};
  }
  // WriteConsole(bytes) for bytes a writer built as ESC[row;columnf, then each run's colour
  // sequences and glyphs, then ESC[0m: the same cells, cursor, attribute and tap, without
  // interpreting the bytes.
  void WriteText(std::string_view bytes, int row, int column, std::span<const GlyphRun> runs);
  // WriteConsole("\r\n") without interpreting it.
  void NewLine();

  // Direct operations, as BASIC's LOCATE, COLOR and PRINT: no interpretation of the bytes.
  // (Inline: every text of the door places the cursor and leaves its colour.)
  void Locate(int row, int column) {
    row_ = std::clamp(row, 1, kRows);
    column_ = std::clamp(column, 1, kColumns);
    wrap_pending_ = false;
    Touch();
  }
  // Foreground 0-31 (16-31 blink), background 0-7 and above (taken modulo 8).
  void Colour(int foreground, int background) {
    const int blink = (foreground & 16) ? 0x80 : 0x00;
    attr_ = static_cast<uint8_t>(blink | ((background & 7) << 4) | (foreground & 15));
  }
  void Print(std::string_view text);
  void PutCell(int row, int column, uint8_t ch, uint8_t attr);
  const Cell& At(int row, int column) const { return cells_[row - 1][column - 1]; }

  // The text window: the rows that writing, scrolling and clearing stay inside.
  void SetWindow(int top, int bottom);
  int WindowTop() const { return top_; }
  int WindowBottom() const { return bottom_; }
  // Clears the text window with the current colour and homes the cursor to its top.
  void ClearWindow();

  int CursorRow() const { return row_; }
  int CursorColumn() const { return column_; }
  // The last column was written and the next glyph goes to the next row.
  bool WrapPending() const { return wrap_pending_; }
  // The console device is within an escape sequence split across writes.
  bool InSequence() const { return parse_ != Parse::Text; }
  bool CursorVisible() const { return cursor_visible_; }
  void ShowCursor(bool visible);
  uint8_t Attribute() const { return attr_; }
  void SetAttribute(uint8_t attr) { attr_ = attr; }

  void Beep() {
    ++bells_;
    ++generation_;
  }
  int Bells() const { return bells_; }

  // Sees every byte written to the console device (a session log or a test can tap it).
  void SetConsoleTap(std::function<void(std::string_view)> tap) { tap_ = std::move(tap); }

  // Counts every change, so a renderer can tell when to redraw.
  uint64_t Generation() const { return generation_; }

  // The text of one row, for tests and notices.
  std::string RowText(int row) const;

 private:
  void Glyphs(std::string_view text);
  void LineFeed();
  void ScrollWindow();
  void Control(uint8_t ch);
  // Runs the sequence that starts at bytes[at] (ESC) when it ends within bytes and within
  // the parameter bytes that count; how many bytes it took, or 0 (nothing done).
  size_t WholeSequence(std::string_view bytes, size_t at);
  void RunSequence(char final);
  void SelectGraphicRendition();
  void Touch() { ++generation_; }

  std::array<std::array<Cell, kColumns>, kRows> cells_{};
  int row_ = 1, column_ = 1;
  bool wrap_pending_ = false;
  int saved_row_ = 1, saved_column_ = 1;
  int top_ = 1, bottom_ = 23;
  uint8_t attr_ = 0x07;
  bool cursor_visible_ = true;
  int bells_ = 0;
  uint64_t generation_ = 0;
  std::function<void(std::string_view)> tap_;

  // The ANSI parser keeps its state between writes, as a sequence may be split.
  enum class Parse { Text, Escape, Csi } parse_ = Parse::Text;
  // Of a sequence's parameter bytes only the first 64 count: at most 64 semicolons, and the
  // number after the last.
  static constexpr int kMaxParameterBytes = 64;
  static constexpr size_t kMaxParameters = kMaxParameterBytes + 1;
  int param_bytes_ = 0;  // of the sequence's parameters so far
  int value_ = -1;       // the parameter being read
  int count_ = 0;        // the parameters taken, in numbers_
  std::array<int, kMaxParameters> numbers_{};
};

}  // namespace platform
