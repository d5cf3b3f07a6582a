// Boxes with frames, titles, fills and drop shadows.
#include "lintel/door.h"

namespace lintel {

namespace {
struct Frame {
  uint8_t top_left, top_right, bottom_left, bottom_right, side, line, left_bracket, right_bracket;
};

Frame FrameStyle(int style) {
  switch (style) {
    case 1: return {218, 191, 192, 217, 179, 196, 180, 195};
    case 2: return {201, 187, 200, 188, 186, 205, 181, 198};
    case 3: return {214, 183, 211, 189, 186, 196, 180, 195};
    case 4: return {213, 184, 212, 190, 179, 205, 181, 198};
    default: return {32, 32, 32, 32, 32, 32, 32, 32};
  }
}

std::string Repeat(uint8_t ch, int n) { return std::string(static_cast<size_t>(std::max(n, 0)), static_cast<char>(ch)); }
std::string One(uint8_t ch) { return std::string(1, static_cast<char>(ch)); }
}  // namespace

// The characters of cells first..last of a row as the local screen holds them, and the
// attribute of the last one read.
std::string Door::ShadowText(int row, int first, int last, uint8_t& last_attr) {
  std::string text;
  for (int c = first; c <= last && c <= 80; ++c) {
    const platform::Cell& cell = p_.screen.At(row, c);
    text += static_cast<char>(cell.ch);
    last_attr = cell.attr;
  }
  return text;
}

void Door::DrawBox(int16_t top, int16_t left, int16_t bottom, int16_t right, int16_t style,
                   int16_t frame_fg, int16_t frame_bg, int16_t fill_fg, int16_t fill_bg,
                   int16_t fill_char, int16_t shadow, std::string& title, int16_t title_fg,
                   int16_t title_bg) {
  Trap(Module::Boxit, [&] {
    const Frame f = FrameStyle(style);
    const int width = right - left - 1;
    const bool filled = fill_fg != 0 || fill_bg != 0;
    const bool shadowed = shadow >= 0 && shadow <= 7;
    if (static_cast<int>(title.size()) > width - 4) title.clear();

    auto piece = [&](const std::string& text, int16_t fg, int16_t bg, int16_t row, int16_t column) {
      DisplayText(text, fg, bg, 0, 0, row, column, 0, 0, 0, 0);
    };
    auto shade = [&](int row, int first, int last) {
      if (row > 25 || first > 80) return;
      uint8_t attr = 0x07;
      std::string text = ShadowText(row, first, last, attr);
      const int fg = attr & 15;
      piece(text, static_cast<int16_t>(fg >= 9 ? fg - 8 : 8), shadow, static_cast<int16_t>(row),
            static_cast<int16_t>(first));
    };

    if (title.empty()) {
      piece(One(f.top_left) + Repeat(f.line, width) + One(f.top_right), frame_fg, frame_bg, top, left);
    } else {
      const std::string shown = " " + title + " ";
      const int n = (width - static_cast<int>(shown.size())) / 2 - 1;
      const int right_lines = n + ((width - static_cast<int>(title.size())) % 2 != 0 ? 1 : 0);
      piece(One(f.top_left) + Repeat(f.line, n) + One(f.left_bracket), frame_fg, frame_bg, top, left);
      piece(shown, title_fg, title_bg, 0, 0);
      piece(One(f.right_bracket) + Repeat(f.line, right_lines) + One(f.top_right), frame_fg, frame_bg, 0, 0);
    }
    for (int16_t row = static_cast<int16_t>(top + 1); row < bottom; ++row) {
      piece(One(f.side), frame_fg, frame_bg, row, left);
      if (filled) piece(Repeat(static_cast<uint8_t>(fill_char), width), fill_fg, fill_bg, 0, 0);
      piece(One(f.side), frame_fg, frame_bg, row, right);
      if (shadowed) shade(row, right + 1, right + 2);
    }
    piece(One(f.bottom_left) + Repeat(f.line, width) + One(f.bottom_right), frame_fg, frame_bg, bottom, left);
    if (shadowed) {
      shade(bottom, right + 1, right + 2);
      shade(bottom + 1, left + 2, right + 2);
    }
    if (filled) {
      p_.screen.Colour(fill_fg, fill_bg);
      caller_screen_.Colour(fill_fg, fill_bg);
    }
  });
}

}  // namespace lintel
