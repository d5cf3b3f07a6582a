// Turns the bytes a caller's terminal sends into keys: cursor keys whole, every other escape
// sequence swallowed, UTF-8 characters taken whole.
#pragma once

#include <string_view>

#include "platform/cp437.h"
#include "platform/key_decoder.h"

namespace platform {

// Decodes the first key of the caller's buffered bytes. Cursor keys (ESC [ A-D, ESC O A-D,
// or NUL and a scan code) give "\0" + scan code; any other sequence (Home, PgUp, function
// keys...) is consumed with an empty key, so a caller's key never acts as a sysop's key.
// DEL is Backspace. With escape_timed_out, an unfinished sequence gives up: a lone ESC is
// Esc, a lone NUL or an unfinished UTF-8 character is dropped. In UTF-8 a character above
// ASCII is consumed whole with an empty key, as a byte above 127 is dropped in CP437.
DecodedKey DecodeCallerKey(std::string_view bytes, bool escape_timed_out, Charset charset);

}  // namespace platform
