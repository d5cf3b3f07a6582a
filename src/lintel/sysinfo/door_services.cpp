// The machine services that work on the door's platform: delay, big letters, local
// backspace, the file test and the screen copy.
#include "lintel/door.h"
#include "lintel/sysinfo/big_font.h"

namespace lintel {

namespace {
// One "second" is 18 ticks of the PC timer, which ticks 18.2065 times a second.
constexpr double kTickMs = 1000.0 / 18.2065;
}  // namespace

void Door::Delay(int seconds, bool local_key_ends) {
  if (seconds <= 0) return;
  p_.presenter.Present(p_.screen);
  const int64_t total = static_cast<int64_t>(seconds * 18 * kTickMs + 0.5);
  if (!local_key_ends) {
    p_.clock.SleepMs(total);
    return;
  }
  const int64_t end = p_.clock.MonotonicMs() + total;
  for (int64_t left = total; left > 0; left = end - p_.clock.MonotonicMs()) {
    const int fd[1] = {p_.keyboard.Fd()};
    p_.clock.WaitReadable(fd, static_cast<int>(std::min<int64_t>(left, 50)));
    if (!p_.keyboard.ReadKey().empty()) return;
  }
}

void Door::BigText(const std::string& text, const std::string& fill, int row, int column,
                   uint8_t attribute) {
  const uint8_t ch = fill.empty() ? 219 : static_cast<uint8_t>(fill[0]);
  for (size_t i = 0; i < text.size(); ++i) {
    std::array<uint8_t, 8> glyph = BigGlyph(static_cast<unsigned char>(text[i]));
    for (int r = 0; r < 8; ++r)
      for (int c = 0; c < 8; ++c)
        if (glyph[static_cast<size_t>(r)] & (0x80 >> c))
          p_.screen.PutCell(row + r, column + static_cast<int>(i) * 8 + c, ch, attribute);
  }
}

std::pair<int, int> Door::LocalBackspace() {
  auto& sc = p_.screen;
  int row = sc.CursorRow(), column = sc.CursorColumn();
  if (column > 1) {
    --column;
  } else if (row > 1) {
    --row;
    column = 80;
  }
  sc.PutCell(row, column, ' ', sc.Attribute());
  sc.Locate(row, column < 80 ? column + 1 : column);
  return {row, column};
}

bool Door::FileCanBeOpened(const std::string& name) {
  if (name.empty()) return false;
  // The whole name: the cut at 79 characters was a limit of DOS, not of the BBS's paths.
  return p_.files.CanRead(ResolvePath(name));
}

void Door::SaveScreen(SavedScreen& cells, int16_t page, int16_t no_wait) { ScreenCopy(cells, page, no_wait); }

void Door::ScreenCopy(SavedScreen& cells, int16_t page, int16_t no_wait) {
  (void)page;     // one page on the Linux screen model
  (void)no_wait;  // no display retrace to wait for
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c) {
      const platform::Cell& cell = p_.screen.At(r, c);
      cells[static_cast<size_t>((r - 1) * 80 + (c - 1))] = static_cast<uint16_t>(cell.ch | (cell.attr << 8));
    }
}

}  // namespace lintel
