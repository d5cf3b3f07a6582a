// Boxes with frames, titles, fills and drop shadows.
#include "codec/local_screen.h"
#include "lintel/display/caller_output.h"
#include "lintel/display/door_output.h"

namespace lintel {

namespace {
struct Frame {
  uint8_t top_left, top_right, bottom_left, bottom_right, side, line, left_bracket, right_bracket;
};

// A style other than 1 to 4 gives spaces: the frame still takes up its cells and shows only as its
// background colour.
Frame FrameStyle(int style) {
  switch (style) {
    case 1:
      return {218, 191, 192, 217, 179, 196, 180, 195};
    case 2:
      return {201, 187, 200, 188, 186, 205, 181, 198};
    case 3:
      return {214, 183, 211, 189, 186, 196, 180, 195};
    case 4:
      return {213, 184, 212, 190, 179, 205, 181, 198};
    default:
      return {32, 32, 32, 32, 32, 32, 32, 32};
  }
}

// The width of a box with right at or before left is negative; without the floor at 0 it would
// turn into a huge unsigned length.
std::string Repeat(uint8_t ch, int n) {
  return std::string(static_cast<size_t>(std::max(n, 0)), static_cast<char>(ch));
}
std::string One(uint8_t ch) { return std::string(1, static_cast<char>(ch)); }

// The characters of cells first..last of a row as the screen holds them, and the attribute of
// the last one read.
std::string ShadowText(const platform::LocalScreen& sc, int row, int first, int last,
                       uint8_t& last_attr) {
  std::string text;
  // Stops at column 80, so a shadow is cut at the screen's edge. When no cell is read, last_attr
  // keeps the value it came in with.
  for (int c = first; c <= last && c <= 80; ++c) {
    const platform::Cell& cell = sc.At(row, c);
    text += static_cast<char>(cell.ch);
    last_attr = cell.attr;
  }
  return text;
}
}  // namespace

void DoorOutput::DrawBox(BoxOptions& box) {
  Trap(Module::Boxit, [&] {
    const int top = box.top, left = box.left, bottom = box.bottom, right = box.right;
    const Frame f = FrameStyle(static_cast<int>(box.style));
    // Columns between the two sides: left 10 and right 30 give 19.
    const int width = right - left - 1;
    // Black on black stands for no fill: the inside of the box is then left as it was.
    const bool filled = box.fill_fg != Colour::Black || box.fill_bg != Colour::Black;
    const bool shadowed = box.shadow && Number(*box.shadow) <= 7;
    std::string& title = box.title;
    // Two brackets and two blanks go round the title, so at width 19 it may have 15 characters.
    // The clearing reaches the caller's BoxOptions.
    if (static_cast<int>(title.size()) > width - 4) title.clear();

    auto piece = [&](const std::string& text, Colour fg, Colour bg, int row, int column) {
      DisplayText(text, {.fg = fg, .bg = bg, .row = row, .column = column});
    };
    auto shade = [&](int row, int first, int last) {
      if (row > 25 || first > 80) return;
      uint8_t attr = 0x07;
      // What the caller sees there: the sysop's screen is blank while the local display is off.
      std::string text = ShadowText(out_->caller_screen(), row, first, last, attr);
      // The shadow redraws the text already there in a darker colour: bright 14 becomes 6, and 8
      // or below becomes 8. The last cell's colour serves for the whole run.
      const int fg = attr & 15;
      piece(text, static_cast<Colour>(fg >= 9 ? fg - 8 : 8), *box.shadow, row, first);
    };
    const Colour frame_fg = box.frame_fg, frame_bg = box.frame_bg;

    if (title.empty()) {
      piece(One(f.top_left) + Repeat(f.line, width) + One(f.top_right), frame_fg, frame_bg, top,
            left);
    } else {
      const std::string shown = " " + title + " ";
      // Width 19 and a title of 6 give n = (19 - 8) / 2 - 1 = 4 lines on the left. The odd cell
      // goes to the right, 5 lines, so the row comes to 21 cells, as wide as the bottom one.
      const int n = (width - static_cast<int>(shown.size())) / 2 - 1;
      const int right_lines = n + ((width - static_cast<int>(title.size())) % 2 != 0 ? 1 : 0);
      piece(One(f.top_left) + Repeat(f.line, n) + One(f.left_bracket), frame_fg, frame_bg, top,
            left);
      // Row 0 and column 0 carry on at the cursor, so this must directly follow the piece to its
      // left.
      piece(shown, box.title_fg, box.title_bg, 0, 0);
      piece(One(f.right_bracket) + Repeat(f.line, right_lines) + One(f.top_right), frame_fg,
            frame_bg, 0, 0);
    }
    for (int row = top + 1; row < bottom; ++row) {
      piece(One(f.side), frame_fg, frame_bg, row, left);
      if (filled) piece(Repeat(box.fill_char, width), box.fill_fg, box.fill_bg, 0, 0);
      piece(One(f.side), frame_fg, frame_bg, row, right);
      if (shadowed) shade(row, right + 1, right + 2);
    }
    piece(One(f.bottom_left) + Repeat(f.line, width) + One(f.bottom_right), frame_fg, frame_bg,
          bottom, left);
    if (shadowed) {
      // The shadow lies one row down and two columns right: the loop shaded the rows above this
      // one, and the last strip starts at left + 2.
      shade(bottom, right + 1, right + 2);
      shade(bottom + 1, left + 2, right + 2);
    }
    if (filled) {
      sysop_.Colour(Number(box.fill_fg), Number(box.fill_bg));
      out_->caller_screen().Colour(Number(box.fill_fg), Number(box.fill_bg));
    }
  });
}

}  // namespace lintel
