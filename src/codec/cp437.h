// The glyphs of code page 437 as UTF-8, for a modern terminal: the sysop's, or a caller's.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// How a terminal encodes what lies above ASCII: BBS terminals use code page 437 itself.
enum class Charset { Cp437, Utf8 };

std::string_view Cp437ToUtf8(uint8_t ch);
// A byte stream for a UTF-8 terminal: every byte from 0x80 up becomes its glyph's UTF-8
// character; ASCII and the control bytes stay as they are.
std::string Cp437TextToUtf8(std::string_view bytes);

}  // namespace platform
