// The machine services that work on the door's platform: big letters, local backspace,
// the file test and the screen copy.
#include "lintel/door.h"
#include "lintel/sysinfo/big_font.h"
#include "lintel/sysinfo/machine_services.h"

namespace lintel {

void Door::BigText(const std::string& text, const std::string& fill, ScreenPosition at,
                   uint8_t attribute) {
  const uint8_t ch = fill.empty() ? 219 : static_cast<uint8_t>(fill[0]);
  for (size_t i = 0; i < text.size(); ++i) {
    std::array<uint8_t, 8> glyph = BigGlyph(static_cast<unsigned char>(text[i]));
    for (int r = 0; r < 8; ++r)
      for (int c = 0; c < 8; ++c)
        if (glyph[static_cast<size_t>(r)] & (0x80 >> c))
          p_.screen.PutCell(at.row + r, at.column + static_cast<int>(i) * 8 + c, ch, attribute);
  }
}

std::pair<int, int> Door::LocalBackspace() { return EchoBackspace(p_.screen); }

bool Door::FileCanBeOpened(const std::string& name) {
  return OpenError(p_.files, p_.work_dir, name) == 0;
}

// The screen model has one page and no display retrace to wait for: the copy needs neither
// a page number nor a wait flag.
void Door::SaveScreen(SavedScreen& cells) { ScreenCopy(cells); }

void Door::ScreenCopy(SavedScreen& cells) {
  // The caller's screen, not the sysop's: a copy is taken to show the caller again what was
  // on it, and the sysop's screen is blank while the local display is off.
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c) {
      const platform::Cell& cell = out_.caller_screen().At(r, c);
      cells[static_cast<size_t>((r - 1) * 80 + (c - 1))] =
          static_cast<uint16_t>(cell.ch | (cell.attr << 8));
    }
}

}  // namespace lintel
