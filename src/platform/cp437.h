// The glyphs of code page 437 as UTF-8, for showing local-screen cells on a modern terminal.
#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

std::string_view Cp437ToUtf8(uint8_t ch);

}  // namespace platform
