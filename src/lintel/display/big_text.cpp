// Big letters on the sysop's screen: each character as its 8 x 8 glyph, drawn in one fill
// character.
#include "codec/local_screen.h"
#include "lintel/display/door_output.h"
#include "lintel/sysinfo/big_font.h"

namespace lintel {

void DoorOutput::BigText(const std::string& text, const std::string& fill, ScreenPosition at,
                         uint8_t attribute) {
  const uint8_t ch = fill.empty() ? 219 : static_cast<uint8_t>(fill[0]);
  for (size_t i = 0; i < text.size(); ++i) {
    std::array<uint8_t, 8> glyph = BigGlyph(static_cast<unsigned char>(text[i]));
    for (int r = 0; r < 8; ++r)
      for (int c = 0; c < 8; ++c)
        if (glyph[static_cast<size_t>(r)] & (0x80 >> c))
          sysop_.PutCell(at.row + r, at.column + static_cast<int>(i) * 8 + c, ch, attribute);
  }
}

}  // namespace lintel
