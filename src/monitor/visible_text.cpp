// Control bytes made visible.
#include "monitor/visible_text.h"

#include "codec/cp437.h"

namespace sysmon {

std::string VisibleText(std::string_view cp437, size_t width) {
  std::string out;
  size_t columns = 0;
  for (const char c : cp437) {
    const auto b = static_cast<unsigned char>(c);
    std::string shown;
    if (b < 0x20) {
      shown = {'^', static_cast<char>(b + 0x40)};
    } else if (b == 0x7F) {
      shown = "^?";
    } else if (b < 0x80) {
      shown = std::string(1, c);
    } else {
      shown = std::string(platform::Cp437ToUtf8(b));  // a glyph; no byte of it is a C1 control
    }
    const size_t taken = shown[0] == '^' ? 2 : 1;
    if (width > 0 && columns + taken > width) break;
    out += shown;
    columns += taken;
  }
  if (width > columns) out.append(width - columns, ' ');
  return out;
}

}  // namespace sysmon
